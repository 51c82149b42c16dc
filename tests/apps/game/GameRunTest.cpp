// The game executable run as a player or a script runs it: quit signals end
// it like closing the window, and a screenshot that cannot be written fails
// the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

}  // namespace
