/*
 * Checks that actions queued from a worker or from the main thread run on the main thread in a
 * later frame, in the order they were queued. The fixture creates the dispatcher before a test
 * adds objects, so components added by a test normally take their OnFrame turn after it. Two
 * helper components queue from inside a frame, one after the dispatcher's turn and one before it,
 * and the tests count frames until the actions run.
 */
#include <thread>
#include <vector>

#include "tests/engine/services/ServiceFixture.h"

namespace engine {
namespace {

class MainThreadDispatcherTest : public test::ServiceFixture {};

TEST_F(MainThreadDispatcherTest, WorkerActionsRunOnTheMainThreadInQueueOrderInALaterFrame) {
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            MainThreadDispatcher::Enqueue([&ran, &threads, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // The join makes sure all 50 actions are queued before the frame, and lets the vectors go
    // without a lock.
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs inside the queueing call";
    Frame();
    ASSERT_EQ(ran.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// Queues from the frame phase of the same frame, before and after the
// dispatcher's own turn.
class QueueInFrame final : public Component {
public:
    static constexpr const char* kTypeName = "QueueInFrame";
    std::vector<long>* ranAt = nullptr;
    long queuedAt = 0;
    void OnFrame() override {
        // queuedAt doubles as the flag that stops a second action from being queued.
        if (queuedAt) return;
        queuedAt = Engine::Get().FrameCount();
        MainThreadDispatcher::Enqueue([r = ranAt] { r->push_back(Engine::Get().FrameCount()); });
    }
};

TEST_F(MainThreadDispatcherTest, AnActionQueuedDuringAFrameWaitsForTheNextFrame) {
    std::vector<long> ranAt;
    // Created after the dispatcher: its OnFrame comes after the dispatcher's.
    auto& late = engine.CreateObject("Late").AddComponent<QueueInFrame>();
    late.ranAt = &ranAt;
    Frame();
    Frame();
    ASSERT_EQ(ranAt.size(), 1u);
    EXPECT_EQ(ranAt[0], late.queuedAt + 1);
}

// Before the dispatcher's turn in a frame: the main thread queues A, then a worker B.
class EarlyQueue final : public Component {
public:
    static constexpr const char* kTypeName = "EarlyQueue";
    std::vector<std::string>* ran = nullptr;
    bool done = false;
    void OnFrame() override {
        if (done) return;
        done = true;
        MainThreadDispatcher::Enqueue([r = ran] { r->push_back("A"); });
        // Joined on the spot, so B is certain to be queued after A and before the dispatcher's
        // turn in this frame.
        std::thread([r = ran] { MainThreadDispatcher::Enqueue([r] { r->push_back("B"); }); }).join();
    }
};

TEST_F(MainThreadDispatcherTest, AMainThreadActionKeepsItsPlaceBeforeALaterWorkerAction) {
    std::vector<std::string> ran;
    // The fixture's dispatcher would take its turn before Early, so it is destroyed, and a frame
    // is run, before a new one is made after Early.
    MainThreadDispatcher::Instance().Owner().Destroy();
    Frame();
    auto& early = engine.CreateObject("Early").AddComponent<EarlyQueue>();
    early.ran = &ran;
    MainThreadDispatcher::Instance();  // now after Early in frame order
    Frame();
    // The dispatcher had its turn after both were queued, yet ran neither; the next frame does.
    EXPECT_TRUE(ran.empty());
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
}

TEST_F(MainThreadDispatcherTest, ThereIsOneDispatcherThatSurvivesSceneLoads) {
    MainThreadDispatcher& first = MainThreadDispatcher::Instance();
    // The extra dispatcher has to be gone after one frame, while Instance keeps returning the
    // first.
    engine.CreateObject("Second").AddComponent<MainThreadDispatcher>();
    Frame();
    EXPECT_EQ(&MainThreadDispatcher::Instance(), &first);
    EXPECT_EQ(engine.FindComponents<MainThreadDispatcher>().size(), 1u);
    EXPECT_EQ(first.Owner().SceneId(), Engine::kPersistentScene);
}

}  // namespace
}  // namespace engine
