// A writer process is killed at random moments while it saves over and over; every
// time, the file it leaves must hold one whole record, never a torn or mixed one.
#include "engine/store/PreferenceStore.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

namespace engine {
namespace {

// Enough keys that a write takes a while and a torn file would show.
constexpr int DerivedKeys = 200;

std::string DerivedKey(int i) { return "k" + std::to_string(i); }

void WriteRecord(PreferenceStore& store, int n) {
    store.SetInt("a", n);
    store.SetInt("b", 2 * n);
    for (int i = 0; i < DerivedKeys; ++i) store.SetInt(DerivedKey(i), n + i);
}

// Runs in the child: saves record after record, reporting each n whose flush
// returned, until it is killed.
[[noreturn]] void RunWriter(const std::filesystem::path& folder, int reportFd, pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    PreferenceStore store(folder);
    for (int n = store.GetInt("a") + 1;; ++n) {
        WriteRecord(store, n);
        // The pipe blocks when full, so no report of a finished flush is ever lost.
        if (store.FlushIfDirty() && write(reportFd, &n, sizeof n) != sizeof n) _exit(1);
    }
}

class Writer {
public:
    explicit Writer(const std::filesystem::path& folder) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        const pid_t parent = getpid();
        _pid = fork();
        if (_pid < 0) throw std::runtime_error("fork");
        if (_pid == 0) {
            close(fds[0]);
            RunWriter(folder, fds[1], parent);
        }
        close(fds[1]);
        _reports = fds[0];
    }
    ~Writer() {
        if (_pid > 0) Kill();
        close(_reports);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // A guard against a writer that never manages a write, not a timing check.
    bool WaitForFirstReport() {
        pollfd p{_reports, POLLIN, 0};
        return poll(&p, 1, 10000) == 1;
    }

    // Returns whether the child died of the kill and not of something of its own.
    bool Kill() {
        kill(_pid, SIGKILL);
        int status = 0;
        const pid_t waited = waitpid(_pid, &status, 0);
        _pid = -1;
        return waited > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The last n the child saw saved, or 0. Call after Kill().
    int LastReported() {
        int last = 0, n = 0;
        while (read(_reports, &n, sizeof n) == sizeof n) last = n;
        return last;
    }

private:
    pid_t _pid = -1;
    int _reports = -1;
};

TEST(StoreDurability, WriterKilledAtRandomMomentsLeavesAWholeRecord) {
    test::TempFolder folder;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(1, 20);

    constexpr int Rounds = 30;
    int onDisk = 0;
    for (int round = 0; round <= Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int reported = 0;
        {
            Writer writer(folder.Path());
            // The last round waits for a finished write, so the test always sees progress.
            if (round == Rounds)
                ASSERT_TRUE(writer.WaitForFirstReport()) << "the writer never finished a write";
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            ASSERT_TRUE(writer.Kill()) << "the writer died on its own";
            reported = writer.LastReported();
        }

        LogCapture log;
        PreferenceStore store(folder.Path());
        for (const auto& entry : log.Entries()) ADD_FAILURE() << "reopening logged: " << entry.text;
        if (!store.HasKey("a")) {
            ASSERT_EQ(onDisk, 0) << "a saved record disappeared";
            ASSERT_EQ(reported, 0) << "a finished write is missing";
            ASSERT_FALSE(store.HasKey("b"));
            ASSERT_FALSE(store.HasKey(DerivedKey(0)));
        } else {
            const int n = store.GetInt("a");
            ASSERT_EQ(store.GetInt("b", -1), 2 * n);
            for (int i = 0; i < DerivedKeys; ++i) ASSERT_EQ(store.GetInt(DerivedKey(i), -1), n + i) << "key " << i;
            // At most one write can have landed without its report.
            const int floor = std::max(onDisk, reported);
            ASSERT_GE(n, floor) << "a finished write is missing";
            ASSERT_LE(n, floor + 1);
            onDisk = n;
        }
        ASSERT_TRUE(folder.FilesStartingWith("preferences.json.corrupt").empty());
        ASSERT_TRUE(folder.FilesStartingWith("preferences.json.tmp-").empty()) << "reopening clears leftovers";
    }
    EXPECT_GT(onDisk, 0);
}

}  // namespace
}  // namespace engine
