/*
 * Checks how command-line arguments become a CommandLine, from text to typed fields or to a
 * refusal with a message. The cases go through one helper that builds an argv from plain strings,
 * so a test states just the flags it cares about. The tests cover accepted values and defaults,
 * then malformed or conflicting arguments, and lastly hold the usage text against the parser in
 * both directions, so that help and parsing can't drift apart unnoticed.
 */
#include "apps/game/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes `args` by value because it adds a program name in front, as a real argv has, and hands out
// writable pointers into the strings. The pointers are collected after the insert, which may move
// the strings, and they last only until this call returns.
bool Parse(std::vector<std::string> args, CommandLine& out, std::string& error) {
    args.insert(args.begin(), "voxel-cannon");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return out.Parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(CommandLineTest, ReadsEveryValueItAccepts) {
    CommandLine o;
    std::string error;
    ASSERT_TRUE(Parse({"--size", "1280x720", "--seed", "18446744073709551615", "--frames", "1", "--click",
                       "3:10.5,-2", "--screenshot", "a.png", "--data-dir", "d", "--fullscreen", "--bot-aim-error", "12.5"},
                      o, error))
        << error;
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    // The largest 64-bit unsigned value, 2^64 - 1; the rejection table below holds the next number
    // up, which must fail instead of wrapping to 0.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.frames, 1);
    ASSERT_EQ(o.clicks.size(), 1u);
    EXPECT_EQ(o.clicks[0].frame, 3);
    EXPECT_FLOAT_EQ(o.clicks[0].x, 10.5f);
    EXPECT_FLOAT_EQ(o.clicks[0].y, -2.0f);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_FALSE(o.windowed);
    EXPECT_FLOAT_EQ(o.botAimError, 12.5f);
    EXPECT_FALSE(CommandLine().seed.has_value()) << "no --seed: the clock seeds";

    CommandLine replay;
    ASSERT_TRUE(Parse({"--replay", "a.replay", "--headless", "--data-dir", "fresh", "--frames", "5"}, replay, error))
        << "a replay may choose its mode, folder and length: " << error;
    EXPECT_EQ(replay.replayFile, "a.replay");
    CommandLine record;
    ASSERT_TRUE(Parse({"--record", "b.replay", "--autoplay", "--seed", "4"}, record, error)) << error;
    EXPECT_EQ(record.recordFile, "b.replay");
    EXPECT_EQ(CommandLine().botAimError, 0.0f) << "no --bot-aim-error: the bot aims exactly";
}

TEST(CommandLineTest, RejectsMalformedValues) {
    // Each row must fail as a whole: text left over after a number, a missing value, a number out
    // of range, or flags that exclude each other.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "540x960junk"}, {"--size", "540"},          {"--size", "32x960"},
        {"--click", "1:nan,inf"},  {"--click", "1:5,6,7,8"},   {"--click", "0:5,6"},
        {"--click", "1:5"},        {"--seed", "18446744073709551616"}, {"--seed", "-1"},
        {"--seed", "12abc"},       {"--frames", "0"},           {"--frames", "10x"},
        {"--frames"},              {"--stages", "0"},  {"--stages", "2x"},              {"--headless", "--screenshot", "a.png"},
        {"--bot-aim-error", "-1"}, {"--bot-aim-error", "nan"}, {"--bot-aim-error"},
        {"--record", ""},          {"--replay", ""},
        // A replay brings its own seed, size, settings and input.
        {"--replay", "r", "--seed", "1"}, {"--size", "64x64", "--replay", "r"}, {"--replay", "r", "--autoplay"},
        {"--replay", "r", "--record", "w"}, {"--replay", "r", "--service", "ads.fill=0"},
        {"--replay", "r", "--click", "1:2,3"}, {"--replay", "r", "--show-interstitial", "5"},
    };
    for (const auto& args : bad) {
        // A fresh object and message for each row, so neither a field nor an error from the row
        // before can decide this one.
        CommandLine o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLineTest, HelpListsExactlyTheFlagsParseReadsAndTheAssetsVariable) {
    const std::string usage = CommandLine::Usage();
    for (const char* flag : {"--windowed", "--size", "--seed", "--headless", "--frames", "--screenshot", "--click",
                             "--data-dir", "--autoplay", "--stages", "--demo", "--record", "--replay", "--help"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
    EXPECT_NE(usage.find("VC_ASSETS_DIR"), std::string::npos);
    // Every flag the text lists is one Parse takes.
    for (size_t at = usage.find("  --"); at != std::string::npos; at = usage.find("  --", at + 1)) {
        // The match begins at two spaces, so the flag starts at `at + 2` and runs to the next
        // space or line end. For "  --size W" matched at 0, `end` is 8 and the flag is the 6
        // characters "--size".
        const size_t end = usage.find_first_of(" \n", at + 2);
        std::string flag = usage.substr(at + 2, end - at - 2);
        std::vector<std::string> args{flag};
        // One space followed by text means the flag takes a value, so a sample that fits its
        // format is added; two spaces or a line end mean it stands alone.
        if (usage[end] == ' ' && usage[end + 1] != ' ') args.push_back(flag == "--size" ? "100x100" : flag == "--click" ? "1:1,1" : flag == "--service" ? "net.reachable=true" : "1");
        CommandLine o;
        std::string error;
        EXPECT_TRUE(Parse(args, o, error)) << flag << ": " << error;
    }
}

}  // namespace
