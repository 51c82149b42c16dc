// The game executable run as a player or a script runs it: quit signals end
// it like closing the window, and a screenshot that cannot be written fails
// the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Outcome {
    bool exited = false;  // false: killed by a signal or timed out
    int code = -1;
    std::string log;
};

class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vc_game_run_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Log() const {
        std::ifstream in(dir / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the game with `args` (in dir/data unless they name a data folder);
    // with `signal`, sends it `signalDelayMs` after the game has started.
    Outcome Run(std::vector<std::string> args, int signal = 0, int signalDelayMs = 300) {
        const bool ownFolder = std::find(args.begin(), args.end(), "--data-dir") != args.end();
        args.insert(args.begin(), VC_GAME_EXE);
        if (!ownFolder) args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        const std::string logPath = (dir / "log.txt").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::FILE* out = std::freopen(logPath.c_str(), "w", stdout);
            if (out) ::dup2(::fileno(stdout), 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            std::_Exit(127);
        }
        Outcome o;
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        bool signalled = signal == 0;
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (Clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                o.log = Log();
                ADD_FAILURE() << "the game did not end in time";
                return o;
            }
            // Signalled once the game has started its frame loop (the seed line comes first).
            if (!signalled && Log().find("Random seed") != std::string::npos) {
                std::this_thread::sleep_for(std::chrono::milliseconds(signalDelayMs));
                ::kill(pid, signal);
                signalled = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        o.exited = WIFEXITED(status);
        o.code = o.exited ? WEXITSTATUS(status) : -1;
        o.log = Log();
        return o;
    }
    static bool NoWindowHere(const Outcome& o) { return o.log.find("No window could be opened") != std::string::npos; }

    fs::path dir;
};

TEST_F(GameRunTest, QuitSignalsEndEveryModeLikeANormalQuit) {
    struct Row {
        std::vector<std::string> args;
        int signal;
    } rows[] = {
        {{"--headless"}, SIGTERM},
        {{"--headless"}, SIGINT},
        {{}, SIGTERM},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args.empty() ? "windowed" : r.args[0]);
        const Outcome o = Run(r.args, r.signal);
        if (NoWindowHere(o)) continue;
        EXPECT_TRUE(o.exited) << "ended by the signal itself, without the save at quit\n" << o.log;
        EXPECT_EQ(o.code, 0) << o.log;
        EXPECT_NE(o.log.find("Quit signal received"), std::string::npos) << o.log;
    }
}

TEST_F(GameRunTest, TheScreenshotIsWrittenAtQuitOrTheRunFails) {
    const fs::path shot = dir / "shot.png";
    const Outcome interrupted = Run({"--screenshot", shot.string()}, SIGINT);
    if (NoWindowHere(interrupted)) GTEST_SKIP() << "no window with OpenGL here";
    EXPECT_EQ(interrupted.code, 0) << interrupted.log;
    EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 1000u) << "written at quit, without --frames";

    const Outcome unwritable = Run({"--frames", "2", "--screenshot", (dir / "missing" / "shot.png").string()});
    EXPECT_TRUE(unwritable.exited);
    EXPECT_NE(unwritable.code, 0) << unwritable.log;

    const Outcome never = Run({"--frames", "0"});
    EXPECT_EQ(never.code, 2) << "a run that would never end is refused";
}

// The stage lines of a log, in order.
std::vector<std::string> StageLinesOf(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("stage ", 0) == 0) out.push_back(line);
    return out;
}

// The files of a folder, by name.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        out[entry.path().filename().string()] = s.str();
    }
    return out;
}

// A recording ended by a signal: a quit signal ends it like any quit, with
// its end line; a run killed outright (no quit, no end line, maybe half a
// line) still leaves a replay that plays back what it had written.
TEST_F(GameRunTest, ARecordingEndedByASignalReplaysUpToWhereItEnded) {
    struct Row {
        const char* why;
        int signal;
        bool cut;
    } rows[] = {{"quit by SIGTERM", SIGTERM, false}, {"killed by SIGKILL", SIGKILL, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        const fs::path replay = dir / (std::string(r.why) + ".replay");
        const fs::path recordedData = dir / (std::string(r.why) + " recorded");
        const fs::path replayedData = dir / (std::string(r.why) + " replayed");
        const Outcome recording = Run({"--headless", "--autoplay", "--seed", "3", "--record", replay.string(),
                                       "--data-dir", recordedData.string()},
                                      r.signal, 1500);
        EXPECT_EQ(recording.exited, !r.cut) << recording.log;
        const std::vector<std::string> recorded = StageLinesOf(recording.log);
        ASSERT_GE(recorded.size(), 2u) << "the run ended before it played two stages\n" << recording.log;

        const Outcome replayed = Run({"--headless", "--replay", replay.string(), "--data-dir", replayedData.string()});
        EXPECT_EQ(replayed.code, 0) << replayed.log;
        EXPECT_EQ(replayed.log.find("the recording was cut off") != std::string::npos, r.cut) << replayed.log;
        const std::vector<std::string> lines = StageLinesOf(replayed.log);
        if (r.cut) {
            // It ends with the last input written, so at most the line of the stage then under way is missing.
            ASSERT_GE(lines.size() + 1, recorded.size()) << replayed.log;
            EXPECT_TRUE(std::equal(lines.begin(), lines.end(), recorded.begin())) << replayed.log;
        } else {
            EXPECT_EQ(lines, recorded);
            EXPECT_EQ(FilesIn(replayedData), FilesIn(recordedData)) << "the same records, saved at the same quit";
        }
    }
}

TEST_F(GameRunTest, AReplayThatIsMalformedForeignOrMissingIsRefusedWithExitCodeTwo) {
    const fs::path good = dir / "good.replay";
    ASSERT_EQ(Run({"--headless", "--frames", "20", "--record", good.string()}).code, 0);
    std::string text;
    {
        std::ifstream in(good);
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    const std::string version = text.substr(text.find("\"version\":"), text.find(',', text.find("\"version\":")) - text.find("\"version\":"));
    std::string foreign = text;
    foreign.replace(foreign.find(version), version.size(), "\"version\":\"0.0.0-other\"");
    std::ofstream(dir / "foreign.replay") << foreign;
    std::ofstream(dir / "garbage.replay") << "not a replay\n";
    struct Row {
        const char* why;
        std::vector<std::string> args;
        const char* says;
    } rows[] = {
        {"another version", {"--replay", (dir / "foreign.replay").string()}, "recorded by version 0.0.0-other"},
        {"malformed", {"--replay", (dir / "garbage.replay").string()}, "line 1: not a JSON object"},
        {"missing", {"--replay", (dir / "none.replay").string()}, "cannot be opened"},
        {"with a seed of its own", {"--replay", good.string(), "--seed", "4"}, "--seed does not go with --replay"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--headless", "--data-dir", (dir / "fresh").string()});
        const Outcome o = Run(args);
        EXPECT_EQ(o.code, 2) << o.log;
        EXPECT_NE(o.log.find(r.says), std::string::npos) << o.log;
        EXPECT_FALSE(fs::exists(dir / "fresh" / "preferences.json")) << "nothing played";
    }
    const Outcome sound = Run({"--headless", "--replay", good.string(), "--data-dir", (dir / "fresh").string()});
    EXPECT_EQ(sound.code, 0) << "the file the rows were made from plays: " << sound.log;
}

}  // namespace
