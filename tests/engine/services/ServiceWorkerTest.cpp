// Service threads in lockstep: a run on a fixed time step gets every
// service answer in the same frame, and in the same order, each time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/ServiceWorker.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

struct LockstepWorkers : ::testing::Test {
    LockstepWorkers() { ServiceWorker::SetLockstep(true); }
    ~LockstepWorkers() override { ServiceWorker::SetLockstep(false); }
    void Log(const std::string& s) {
        std::lock_guard lock(mutex);
        log.push_back(s);
    }
    std::vector<std::string> Taken() {
        std::lock_guard lock(mutex);
        return log;
    }
    std::mutex mutex;
    std::vector<std::string> log;
};

TEST_F(LockstepWorkers, TasksRunInsideStepsOnceTheirDelayHasPassedInStepTime) {
    ServiceWorker worker("test");
    ASSERT_TRUE(worker.Lockstep());
    worker.Post([this] { Log("at once"); });
    worker.Post([this] { Log("after 50 ms"); }, 50ms);
    worker.Post([this] { Log("after 100 ms"); }, 100ms);
    // However long the wall clock runs, nothing moves between steps.
    std::this_thread::sleep_for(120ms);
    EXPECT_TRUE(Taken().empty());
    ServiceWorker::StepAll(40ms);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"at once"}));
    ServiceWorker::StepAll(20ms);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"at once", "after 50 ms"}));
    ServiceWorker::StepAll(39ms);
    EXPECT_EQ(Taken().size(), 2u);
    ServiceWorker::StepAll(1ms);
    EXPECT_EQ(Taken().back(), "after 100 ms");
}

TEST_F(LockstepWorkers, WorkersTakeTheirTurnsInTheOrderTheyWereMade) {
    ServiceWorker first("first"), second("second");
    // Posted in the other order, and each task posts a follow-up due now.
    second.Post([this, &second] {
        Log("second");
        second.Post([this] { Log("second again"); });
    });
    first.Post([this] { Log("first"); });
    ServiceWorker::StepAll(16ms);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"first", "second", "second again"}));
}

TEST(ServiceWorkerTest, OutsideLockstepTasksRunOnTheClock) {
    ServiceWorker worker("clock");
    EXPECT_FALSE(worker.Lockstep());
    std::atomic<int> ran{0};
    worker.Post([&] { ++ran; }, 10ms);
    worker.WaitIdle();
    EXPECT_EQ(ran.load(), 1);
}

// Without threads (the browser build) a worker's tasks run inside StepAll,
// on the frame loop's thread: by the clock, or by stepped time in lockstep.
struct ThreadlessWorkers : LockstepWorkers, ::testing::WithParamInterface<bool> {
    ThreadlessWorkers() {
        ServiceWorker::SetLockstep(GetParam());
        ServiceWorker::SetThreadless(true);
    }
    ~ThreadlessWorkers() override { ServiceWorker::SetThreadless(false); }
};

TEST_P(ThreadlessWorkers, TasksRunOnlyInsideStepsOnTheCallersThreadOnceDue) {
    const bool lockstep = GetParam();
    ServiceWorker worker("threadless");
    ASSERT_TRUE(worker.Threadless());
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    bool sawItselfAsWorker = false;
    worker.Post([&] {
        ranOn.push_back(std::this_thread::get_id());
        sawItselfAsWorker = worker.IsWorkerThread();
        Log("at once");
        // Due at once: runs in the same step, as a lockstep turn would.
        worker.Post([this] { Log("follow-up"); });
    });
    worker.Post([this] { Log("after 200 ms"); }, 200ms);
    // Long enough for a thread, had the worker one, to have run them all.
    std::this_thread::sleep_for(60ms);
    EXPECT_TRUE(Taken().empty()) << "nothing runs between steps";
    ServiceWorker::StepAll(1ms);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"at once", "follow-up"}));
    EXPECT_EQ(ranOn, std::vector<std::thread::id>{main});
    EXPECT_TRUE(sawItselfAsWorker);
    EXPECT_FALSE(worker.IsWorkerThread());
    // The delayed one waits for the clock, or for the stepped time.
    if (lockstep) ServiceWorker::StepAll(199ms);
    else std::this_thread::sleep_for(160ms), ServiceWorker::StepAll(0ms);
    EXPECT_EQ(Taken().back(), "after 200 ms");
}

TEST_P(ThreadlessWorkers, StoppingDropsWhatIsQueuedAndLaterPosts) {
    ServiceWorker worker("stopped");
    worker.Post([this] { Log("queued"); });
    worker.Stop();
    worker.Post([this] { Log("after stop"); });
    ServiceWorker::StepAll(1s);
    EXPECT_TRUE(Taken().empty());
}

INSTANTIATE_TEST_SUITE_P(ClockAndLockstep, ThreadlessWorkers, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Lockstep" : "Clock"; });

// Every game quit stops workers whose thread waits for a delayed task; the
// wait must not outlive the queue it was reading (AddressSanitizer catches
// a wait on a dropped task's due time), and the dropped task never runs.
TEST(ServiceWorkerTest, StopWhileWaitingForADelayedTaskDropsItAndReturns) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> ran{0};
        const auto start = std::chrono::steady_clock::now();
        {
            ServiceWorker worker("delayed");
            worker.Post([&] { ++ran; }, 1h);
            worker.Post([&] { ++ran; }, 2h);
            // Give the thread time to start waiting on the first due time.
            std::this_thread::sleep_for(2ms);
            worker.Stop();
            worker.Post([&] { ++ran; });  // ignored once stopped
        }
        EXPECT_EQ(ran.load(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    }
}

}  // namespace
