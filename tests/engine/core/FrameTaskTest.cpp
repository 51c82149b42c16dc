/*
 * Checks tasks written as coroutines that components start and the engine resumes frame by frame.
 * A task runs at once up to its first wait, then goes on in the frame where that wait is over,
 * until it finishes, is stopped or loses its owner. The tasks append to a log, and the tests
 * compare that log after a known number of frames, mostly of 0.01 s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

class Worker : public Component {
public:
    static constexpr const char* kTypeName = "Worker";
    std::vector<std::string> log;

    // Each wave is logged before its wait, so the last one is followed by a gap too: three waves
    // 0.03 s apart log at 0, 0.03 and 0.06 s, and "done" at 0.09 s.
    FrameTask Waves(int count, float gap) {
        for (int i = 0; i < count; ++i) {
            log.push_back("wave " + std::to_string(i));
            co_await Seconds{gap};
        }
        log.push_back("done");
    }
    FrameTask Unscaled(float t) {
        co_await UnscaledSeconds{t};
        log.push_back("unscaled");
    }
    FrameTask Scaled(float t) {
        co_await Seconds{t};
        log.push_back("scaled");
    }
    // Has no end of its own; it runs until it is stopped or its owner goes inactive or is
    // destroyed.
    FrameTask EveryFrame() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    FrameTask Child() {
        co_await Seconds{0.1f};
        log.push_back("child");
    }
    FrameTask Parent() {
        log.push_back("parent start");
        co_await Child();
        log.push_back("parent end");
    }
};

struct Tagger : Component {
    static constexpr const char* kTypeName = "Tagger";
    // The name is taken by value so that it lives in the coroutine's frame; a reference to a
    // caller's temporary would dangle after the first wait. The vector is held by pointer and must
    // outlive the task.
    FrameTask Tag(std::vector<std::string>* out, std::string name, float wait = 0.02f) {
        co_await Seconds{wait};
        out->push_back(name);
    }
};

class TaskTest : public ::testing::Test {
protected:
    void Frames(int n, float dt = 0.01f) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }
    Engine engine;
    // Has to stay below engine, because members are initialised in order of declaration and this
    // one uses the engine.
    Worker& worker = engine.CreateObject("w").AddComponent<Worker>();
};

TEST_F(TaskTest, FirstStepRunsInsideTheStartingCall) {
    TaskHandle h = worker.StartTask(worker.Waves(3, 0.03f));
    EXPECT_EQ(worker.log, (std::vector<std::string>{"wave 0"}));
    EXPECT_TRUE(h.IsRunning());
    // Two frames make 0.02 s, still short of the 0.03 s gap.
    Frames(2);
    EXPECT_EQ(worker.log.size(), 1u);
    Frames(1);  // 0.03 s
    EXPECT_EQ(worker.log.size(), 2u);
    Frames(6);
    EXPECT_EQ(worker.log.back(), "done");
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(TaskTest, TimeScaleZeroHoldsGameTimeWaitsOnly) {
    engine.SetTimeScale(0.0f);
    worker.StartTask(worker.Scaled(0.05f));
    worker.StartTask(worker.Unscaled(0.05f));
    // Ten frames are 0.1 s of real time, twice what either task waits for, but no game time at
    // all.
    Frames(10);
    EXPECT_EQ(worker.log, (std::vector<std::string>{"unscaled"}));
    engine.SetTimeScale(1.0f);
    Frames(5);
    EXPECT_EQ(worker.log, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(TaskTest, StoppedByHandle) {
    TaskHandle h = worker.StartTask(worker.EveryFrame());
    Frames(2);
    h.Stop();
    Frames(3);
    // One tick came from StartTask itself and one from each of the two frames before Stop; the
    // three frames after it add none.
    EXPECT_EQ(worker.log.size(), 3u);
    EXPECT_FALSE(h.IsRunning());
    h.Stop();  // harmless on an ended task
}

TEST_F(TaskTest, EndsWhenOwnerIsDeactivatedOrDestroyed) {
    TaskHandle a = worker.StartTask(worker.EveryFrame());
    worker.Owner().SetActive(false);
    // Deactivation ends the task at once, with no frame in between; the log keeps just the tick
    // from the start.
    EXPECT_FALSE(a.IsRunning());
    Frames(2);
    EXPECT_EQ(worker.log.size(), 1u);

    worker.Owner().SetActive(true);
    TaskHandle b = worker.StartTask(worker.EveryFrame());
    worker.Owner().Destroy();
    // Destruction takes effect only when a frame ends, so one has to run before the handle is
    // checked.
    Frames(1);
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(TaskTest, CannotStartOnInactiveObject) {
    worker.Owner().SetActive(false);
    TaskHandle h = worker.StartTask(worker.EveryFrame());
    EXPECT_TRUE(h.IsNone());
    // The body must not run at all, not even the part before its first wait.
    EXPECT_TRUE(worker.log.empty());
}

TEST_F(TaskTest, AwaitingAnotherTask) {
    worker.StartTask(worker.Parent());
    EXPECT_EQ(worker.log, (std::vector<std::string>{"parent start"}));
    // Ten frames cover the child's 0.1 s, and the parent goes on in the same frame the child ends,
    // without waiting for another.
    Frames(10);
    EXPECT_EQ(worker.log, (std::vector<std::string>{"parent start", "child", "parent end"}));
}

TEST_F(TaskTest, DueTasksResumeInTheOrderTheyBeganWaiting) {
    Worker& other = engine.CreateObject("o").AddComponent<Worker>();
    std::vector<std::string>* order = &worker.log;
    // The first task sits on the object that was created later, so resuming tasks object by object
    // would put "second" first.
    auto& t1 = other.Owner().AddComponent<Tagger>();
    auto& t2 = worker.Owner().AddComponent<Tagger>();
    t1.StartTask(t1.Tag(order, "first"));
    t2.StartTask(t2.Tag(order, "second"));
    Frames(3);
    EXPECT_EQ(worker.log, (std::vector<std::string>{"first", "second"}));
    // Waits of different lengths that end within one long frame: still the
    // order they began, not the order their times came up.
    worker.log.clear();
    t1.StartTask(t1.Tag(order, "long", 0.04f));
    t2.StartTask(t2.Tag(order, "short", 0.01f));
    // A single 0.05 s frame passes both the 0.04 s and the 0.01 s wait, so sorting by due time
    // would swap the two.
    Frames(1, 0.05f);
    EXPECT_EQ(worker.log, (std::vector<std::string>{"long", "short"}));
}

}  // namespace
