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

    // Reads the whole log afresh on each call, since the game may still be writing it. A log that
    // does not exist yet reads as empty text.
    std::string Log() const {
        std::ifstream in(dir / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the game with `args`; with `signal`, sends it once the demo is up.
    Outcome Run(std::vector<std::string> args, int signal = 0) {
        // The executable goes first because execv below takes its path from argv[0]. The data
        // directory points into the test's own folder, so saves end up there and TearDown removes
        // them.
        args.insert(args.begin(), VC_GAME_EXE);
        args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        const std::string logPath = (dir / "log.txt").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            // Standard output goes to the log file and standard error is then pointed at the same
            // descriptor, so messages from both streams can be searched in one place.
            std::FILE* out = std::freopen(logPath.c_str(), "w", stdout);
            if (out) ::dup2(::fileno(stdout), 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            // execv finds the end of the list by this null pointer.
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            // Reached when execv fails. _Exit leaves the forked copy of the test process without
            // running its exit handlers, and 127 shows up as the exit code.
            std::_Exit(127);
        }
        Outcome o;
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        // With no signal to send, the flag starts true and the loop just waits for the end.
        bool signalled = signal == 0;
        int status = 0;
        for (;;) {
            // WNOHANG makes waitpid return 0 while the game runs, so the loop can also watch the
            // deadline and the log.
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (Clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                o.log = Log();
                ADD_FAILURE() << "the game did not end in time";
                return o;
            }
            // The signal waits for this log line plus 300 ms, because one sent during startup
            // could kill the process before it handles signals.
            if (!signalled && Log().find("Random seed") != std::string::npos) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                ::kill(pid, signal);
                signalled = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // WEXITSTATUS has a meaning only after a normal exit, so a death by signal reports -1.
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

}  // namespace
