// The replay file: what a recording writes reads back the same, a line cut
// off by a killed run is dropped, and a file that is malformed or from
// another version is refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "apps/game/GameVersion.h"
#include "apps/game/ReplayFile.h"
#include "apps/game/ReplayRecorder.h"

namespace fs = std::filesystem;
using engine::InputEvent;

namespace {

// Fixture that gives a test its own temporary folder and one path in it for the replay. Text and
// WriteText go straight to the file's bytes, past ReplayRecorder and ReplayFile, so a test can cut
// or alter what was recorded before loading it.
class ReplayFileTest : public ::testing::Test {
protected:
    ReplayFileTest() {
        std::random_device rd;
        // The random suffix keeps tests that run at the same time in separate processes out of
        // each other's folder.
        dir = fs::temp_directory_path() / ("vc-replay-file-" + std::to_string(rd()));
        fs::create_directories(dir);
        file = dir / "run.replay";
    }
    ~ReplayFileTest() override {
        std::error_code ec;
        // The overload taking an error code reports a failed removal there instead of throwing,
        // since an exception leaving a destructor would end the test program.
        fs::remove_all(dir, ec);
    }

    // Builds a fresh header on each call, so expectations can call it again for the original
    // values. The first record needs its explicit length because a plain C string would stop at
    // the NUL: 12 characters of JSON, the newline, the NUL, two high bytes and the literal's own
    // terminator make 17. The refusal test searches the recorded header for several of these
    // values, so changing one here means changing its row there.
    static ReplayHeader Header() {
        ReplayHeader h;
        h.version = kGameVersion;
        // The largest 64-bit value, 2^64 - 1. A double cannot hold it exactly, so a reader that
        // went through floating point would fail the comparison.
        h.seed = 18446744073709551615ull;
        h.width = 360;
        h.height = 640;
        h.services = {{"ads.fill", "0.5"}, {"net.reachable", "false"}};
        // Any bytes, a stray NUL and bytes that are not UTF-8 included.
        h.records = {{"preferences.json", std::string("{\"Stage\": 3}\n\0\xff\xfe", 17)}, {"consent.json", ""}};
        h.interstitialFrames = {30, 400};
        h.loadingSeconds = 0.25f;
        return h;
    }
    static ReplayEntry Input(long step, InputEvent e) { return {step, ReplayEntry::Kind::Input, e, false}; }

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a following Load. Binary mode keeps a newline one byte on all platforms.
    void WriteText(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }
    std::string Text() const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir, file;
};

// Compares floats exactly, without tolerance, and includes fields the event's type does not use,
// so the loader must leave those as the InputEvent factories do.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
    return a.type == b.type && a.position.x == b.position.x && a.position.y == b.position.y && a.key == b.key &&
           a.size.x == b.size.x && a.size.y == b.size.y && a.wheel.x == b.wheel.x && a.wheel.y == b.wheel.y;
}

}  // namespace

// Steps may repeat but not go back, as the loader refuses a falling step. The coordinates are hard
// to print exactly: 959.99994 is the float just below 960, and 3.4028235e+38 is the largest finite
// float.
TEST_F(ReplayFileTest, EverythingARecordingWritesReadsBackTheSame) {
    const std::vector<ReplayEntry> entries = {
        Input(0, InputEvent::PointerDown({0.1f, 959.99994f})),
        Input(0, InputEvent::PointerMove({1e-7f, 3.4028235e+38f})),
        Input(3, InputEvent::PointerUp({-2.5f, 480.33334f})),
        Input(3, InputEvent::Wheel({10, 20}, {0, -1.5f})),
        Input(9, InputEvent::KeyDown(engine::Key::N)),
        Input(9, InputEvent::KeyDown(engine::Key::Digit7)),
        Input(12, InputEvent::Resize({720, 1280})),
        Input(12, InputEvent::FocusLost()),
        Input(12, InputEvent::FocusGained()),
        {20, ReplayEntry::Kind::BotEnding, {}, true},
        {21, ReplayEntry::Kind::BotEnding, {}, false},
    };
    {
        // The inner block destroys the recorder before the file is loaded.
        ReplayRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(file, Header(), error)) << error;
        for (const ReplayEntry& e : entries) recorder.Write(e);
        // The end step lies past the last entry's 21, so LastStep() returning 25 shows that it
        // comes from the end line and not from the entries.
        recorder.End(25);
    }
    std::string error;
    const auto replay = ReplayFile::Load(file, error);
    ASSERT_TRUE(replay) << error << "\n" << Text();
    const ReplayHeader& h = replay->header;
    EXPECT_EQ(h.seed, Header().seed);
    EXPECT_EQ(h.width, 360);
    EXPECT_EQ(h.height, 640);
    EXPECT_EQ(h.services, Header().services);
    using Records = std::map<std::string, std::string>;
    // A named copy, because begin() and end() taken from two Header() calls would belong to
    // different containers. Both sides then become maps, so the order of records in the file does
    // not matter.
    const auto records = Header().records;
    EXPECT_EQ(Records(h.records.begin(), h.records.end()), Records(records.begin(), records.end()));
    EXPECT_EQ(h.interstitialFrames, Header().interstitialFrames);
    EXPECT_EQ(h.loadingSeconds, 0.25f);
    // Stops the test on a wrong count, before the loop could index past the loaded entries.
    ASSERT_EQ(replay->entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(replay->entries[i].step, entries[i].step);
        EXPECT_EQ(replay->entries[i].kind, entries[i].kind);
        EXPECT_EQ(replay->entries[i].won, entries[i].won);
        // A BotEnding entry carries only a default event, so its event is not compared.
        if (entries[i].kind == ReplayEntry::Kind::Input) {
            EXPECT_TRUE(SameEvent(replay->entries[i].event, entries[i].event));
        }
    }
    EXPECT_EQ(replay->endStep, 25);
    EXPECT_EQ(replay->LastStep(), 25);
}

// A run killed while recording: every line but one being written is whole.
TEST_F(ReplayFileTest, ALastLineCutOffIsDroppedAndTheReplayEndsAtTheLastWholeEntry) {
    {
        ReplayRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(file, Header(), error)) << error;
        recorder.Write(Input(4, InputEvent::PointerDown({1, 2})));
        recorder.Write(Input(7, InputEvent::PointerUp({1, 2})));
        // End is not called, so the file has no end line, as after a killed run.
        recorder.Flush();
    }
    std::string text = Text();
    // The first cut keeps the whole text. One byte less removes only the final newline, and even
    // then the entry is dropped: a line counts as whole only with its newline. Nine bytes less
    // cuts into the JSON itself.
    for (const size_t cut : {text.size(), text.size() - 1, text.size() - 9}) {
        SCOPED_TRACE(cut);
        WriteText(text.substr(0, cut));
        std::string error;
        const auto replay = ReplayFile::Load(file, error);
        ASSERT_TRUE(replay) << error;
        EXPECT_FALSE(replay->endStep);
        const size_t whole = cut == text.size() ? 2 : 1;
        ASSERT_EQ(replay->entries.size(), whole);
        // Without an end line LastStep() falls back to the last entry kept: step 7 with both
        // entries, step 4 with one.
        EXPECT_EQ(replay->LastStep(), whole == 2 ? 7 : 4);
    }
}

TEST_F(ReplayFileTest, AMalformedOrForeignReplayIsRefusedSayingWhy) {
    {
        ReplayRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(file, Header(), error)) << error;
        recorder.Write(Input(4, InputEvent::PointerDown({1, 2})));
        recorder.End(9);
    }
    const std::string good = Text();
    const std::string header = good.substr(0, good.find('\n') + 1);
    // Replaces the first match in a copy of the header. The pattern must be spelled exactly as the
    // recorder writes it, without spaces after colons; if it is absent the test fails, so a row
    // cannot go on unnoticed with an unaltered header.
    auto swap = [&](const std::string& from, const std::string& to) {
        std::string h = header;
        const size_t at = h.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? h : h.replace(at, from.size(), to);
    };
    // Built from kGameVersion, so the row still finds its text after the game's version changes.
    const std::string version = std::string("\"version\":\"") + kGameVersion + "\"";
    // The last field is a fragment the error must contain, so a refusal for a different reason
    // fails the row. The line after the end has step 10, later than the end at 9, so its place is
    // what gets it refused and not its step.
    struct Row {
        const char* why;
        std::string text;
        const char* says;
    } rows[] = {
        {"an empty file", "", "no replay header"},
        {"text that is not JSON", "hello\n", "line 1: not a JSON object"},
        {"another program's JSON", "{\"game\": \"other\"}\n", "not a replay header"},
        {"another format", swap("\"format\":1", "\"format\":2"), "format 2"},
        {"another version", swap(version, "\"version\":\"0.0.1\""), "recorded by version 0.0.1"},
        {"an unknown service setting", swap("\"ads.fill\"", "\"ads.filler\""), "ads.filler"},
        {"a service value out of range", swap("\"0.5\"", "\"7\""), "ads.fill"},
        {"a record named by a path", swap("\"consent.json\"", "\"../consent.json\""), "unknown record"},
        {"a record that is not base64", swap("\"consent.json\":\"\"", "\"consent.json\":\"@@@@\""), "base64"},
        {"a window too small", swap("\"width\":360", "\"width\":3"), "window size"},
        {"an unknown event", header + "{\"step\":1,\"event\":\"teleport\"}\n", "line 2: an unknown event"},
        {"a pointer without coordinates", header + "{\"step\":1,\"event\":\"down\",\"x\":1}\n", "line 2: a pointer"},
        {"an unknown key", header + "{\"step\":1,\"event\":\"key\",\"key\":\"F13\"}\n", "known key"},
        {"a negative step", header + "{\"step\":-1,\"event\":\"up\",\"x\":1,\"y\":1}\n", "line 2: no step"},
        {"steps going back", header + "{\"step\":5,\"event\":\"up\",\"x\":1,\"y\":1}\n{\"step\":4,\"event\":\"up\",\"x\":1,\"y\":1}\n",
         "line 3: its step comes before"},
        {"lines after the end", good + "{\"step\":10,\"event\":\"up\",\"x\":1,\"y\":1}\n", "after the end line"},
        {"an end before the last entry", header + "{\"step\":5,\"event\":\"up\",\"x\":1,\"y\":1}\n{\"end\":2}\n",
         "end comes before"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        WriteText(r.text);
        std::string error;
        EXPECT_FALSE(ReplayFile::Load(file, error));
        EXPECT_NE(error.find(r.says), std::string::npos) << error;
    }
    // The control case: the unaltered recording loads, so the refusals above come from what each
    // row changed.
    WriteText(good);
    std::string error;
    EXPECT_TRUE(ReplayFile::Load(file, error)) << "the file the rows were made from is sound: " << error;
}

TEST_F(ReplayFileTest, ARecordingCarriesTheDataFolderRecordsAndAReplayWritesThemOnlyIntoAFreshFolder) {
    const fs::path from = dir / "from";
    fs::create_directories(from);
    std::ofstream(from / "preferences.json") << "{\"Stage\": 2}";
    std::ofstream(from / "save.json.previous") << "{}";
    std::ofstream(from / "services.json") << "{\"ads.fill\": 0}";  // settings travel as settings
    std::ofstream(from / "notes.txt") << "not a record";
    ReplayFile replay;
    replay.header.records = ReplayFile::ReadRecords(from);
    // Compared as a sequence, so ReadRecords must return the records in this order, whatever order
    // the folder lists its files in.
    const std::vector<std::pair<std::string, std::string>> expected = {{"preferences.json", "{\"Stage\": 2}"},
                                                                       {"save.json.previous", "{}"}};
    EXPECT_EQ(replay.header.records, expected);

    const fs::path to = dir / "to";
    fs::create_directories(to);
    std::string error;
    ASSERT_TRUE(replay.WriteRecords(to, error)) << error;
    EXPECT_EQ(ReplayFile::ReadRecords(to), expected);
    // The same folder again: the first call has just written both records there, so this one must
    // fail.
    EXPECT_FALSE(replay.WriteRecords(to, error)) << "a record there already is never overwritten";
    EXPECT_NE(error.find("exists already"), std::string::npos) << error;
}
