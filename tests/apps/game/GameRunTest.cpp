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

// How one run of the game ended. The exit code stays -1 unless the process exited by itself.
struct Outcome {
    bool exited = false;  // false: killed by a signal or timed out
    int code = -1;
    std::string log;
};

class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs that overlap apart. A directory left by an
        // earlier process with the same id is cleared first.
        dir = fs::temp_directory_path() / ("vc_game_run_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Each run logs to a file of its own: a log left by an earlier run must
    // never be taken for this one's.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    struct Child {
        pid_t pid = -1;
        fs::path log;
    };

    // Starts the game with `args` on this test's data folder, or on `data`.
    Child Spawn(std::vector<std::string> args, const fs::path& data = {}) {
        args.insert(args.begin(), VC_GAME_EXE);
        args.insert(args.end(), {"--data-dir", (data.empty() ? dir / "data" : data).string()});
        Child c;
        c.log = dir / ("log-" + std::to_string(++runs) + ".txt");
        const std::string logPath = c.log.string();
        c.pid = ::fork();
        if (c.pid == 0) {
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
        return c;
    }

    // Waits until the child has logged `line` (true) or ended (false).
    static bool WaitForLine(const Child& c, const std::string& line) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline) {
            if (Read(c.log).find(line) != std::string::npos) return true;
            // Ended? Looked at without reaping it, so Wait still gets its status.
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(c.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == c.pid)
                return Read(c.log).find(line) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static Outcome Wait(const Child& c) {
        Outcome o;
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        int status = 0;
        for (;;) {
            if (::waitpid(c.pid, &status, WNOHANG) == c.pid) break;
            if (Clock::now() > deadline) {
                ::kill(c.pid, SIGKILL);
                ::waitpid(c.pid, &status, 0);
                o.log = Read(c.log);
                ADD_FAILURE() << "the game did not end in time";
                return o;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        o.exited = WIFEXITED(status);
        o.code = o.exited ? WEXITSTATUS(status) : -1;
        o.log = Read(c.log);
        return o;
    }

    // Runs the game with `args`; with `signal`, sends it once the frame loop
    // is about to start (the seed line comes after the handler is installed).
    Outcome Run(std::vector<std::string> args, int signal = 0) {
        const Child c = Spawn(std::move(args));
        if (signal != 0 && WaitForLine(c, "Random seed")) ::kill(c.pid, signal);
        return Wait(c);
    }
    static bool NoWindowHere(const Outcome& o) { return o.log.find("No window could be opened") != std::string::npos; }

    fs::path dir;
    int runs = 0;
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
        // Passes over this row alone, so the headless rows still count on a machine without a
        // display.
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
    // A missing file counts as 0 bytes, so both no picture and a nearly empty one fail here.
    EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 1000u) << "written at quit, without --frames";

    // The folder "missing" is never created, so the picture has nowhere to go once the two frames
    // are done.
    const Outcome unwritable = Run({"--frames", "2", "--screenshot", (dir / "missing" / "shot.png").string()});
    EXPECT_TRUE(unwritable.exited);
    EXPECT_NE(unwritable.code, 0) << unwritable.log;

    const Outcome never = Run({"--frames", "0"});
    EXPECT_EQ(never.code, 2) << "a run that would never end is refused";
}

// One data folder, one writer: a second copy on a folder a running copy holds
// says so and ends before it touches any store; a killed holder leaves
// nothing behind that would stop the next start.
TEST_F(GameRunTest, ASecondCopyOnAHeldDataFolderEndsAndAKilledHolderLeavesNothingToCleanUp) {
    const Child holder = Spawn({"--headless"});
    ASSERT_TRUE(WaitForLine(holder, "Random seed")) << Read(holder.log);
    const Outcome second = Run({"--headless", "--frames", "2"});
    EXPECT_TRUE(second.exited);
    EXPECT_EQ(second.code, 1) << second.log;
    EXPECT_NE(second.log.find("in use by another copy"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find((dir / "data").string()), std::string::npos) << "names the folder\n" << second.log;
    EXPECT_EQ(second.log.find("Random seed"), std::string::npos) << "ended before it started the game";

    ::kill(holder.pid, SIGKILL);
    int status = 0;
    ::waitpid(holder.pid, &status, 0);
    const Outcome next = Run({"--headless", "--frames", "2"});
    EXPECT_EQ(next.code, 0) << next.log;
}

// A folder named with --data-dir that cannot be made or written ends the run
// at once: otherwise it would play on and never save.
TEST_F(GameRunTest, ADataFolderThatCannotBeMadeOrWrittenEndsTheRunWithAClearMessage) {
    std::ofstream(dir / "file") << "a file, not a folder";
    const struct {
        const char* what;
        fs::path folder;
        const char* reason;
    } cases[] = {
        {"under a file", dir / "file" / "data", "cannot be created"},
        // A folder no user may make files in, whoever runs the test.
        {"a folder that takes no files", "/proc", "no file can be written in it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = Wait(Spawn({"--headless", "--frames", "2"}, c.folder));
        EXPECT_TRUE(o.exited);
        EXPECT_EQ(o.code, 1) << o.log;
        EXPECT_NE(o.log.find("The data folder " + c.folder.string() + " cannot be used"), std::string::npos) << o.log;
        EXPECT_NE(o.log.find(c.reason), std::string::npos) << o.log;
    }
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
        const Child run = Spawn({"--headless", "--autoplay", "--seed", "3", "--record", replay.string()}, recordedData);
        if (WaitForLine(run, "\nstage 2 ")) ::kill(run.pid, r.signal);
        const Outcome recording = Wait(run);
        EXPECT_EQ(recording.exited, !r.cut) << recording.log;
        const std::vector<std::string> recorded = StageLinesOf(recording.log);
        ASSERT_GE(recorded.size(), 2u) << "the run ended before it played two stages\n" << recording.log;

        const Outcome replayed = Wait(Spawn({"--headless", "--replay", replay.string()}, replayedData));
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
        args.push_back("--headless");
        const Outcome o = Wait(Spawn(args, dir / "fresh"));
        EXPECT_EQ(o.code, 2) << o.log;
        EXPECT_NE(o.log.find(r.says), std::string::npos) << o.log;
        EXPECT_FALSE(fs::exists(dir / "fresh" / "preferences.json")) << "nothing played";
    }
    const Outcome sound = Wait(Spawn({"--headless", "--replay", good.string()}, dir / "fresh"));
    EXPECT_EQ(sound.code, 0) << "the file the rows were made from plays: " << sound.log;
}

}  // namespace
