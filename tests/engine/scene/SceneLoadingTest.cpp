/*
 * Loads small JSON scenes from a temporary asset folder into a real Engine and checks when things
 * happen. The tests drive frames by hand, since a load that has been started is finished inside
 * later frames. Marker components write their lifecycle hooks to a shared journal, and
 * scene-loaded handlers add their own lines, so one list shows the order across objects and
 * notifications. The journal outlives each test, so SetUp clears it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "../assets/TempAssets.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// Markers are created from JSON and cannot be handed a list by the test, so they reach this one
// through a function.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes its hooks to the journal; on creation it may look another object up.
class Marker : public Component {
public:
    static constexpr const char* kTypeName = "Marker";
    std::string lookFor;
    // Set only in OnCreate, and stays false when lookFor is empty.
    bool found = false;
    static void DescribeFields(ComponentTypeBuilder<Marker>& t) { t.Field("lookFor", &Marker::lookFor); }
    void OnCreate() override {
        if (!lookFor.empty()) found = Engine::Get().Find(lookFor) != nullptr;
        Journal().push_back("create " + Owner().Name());
    }
    void OnFirstFrame() override { Journal().push_back("first " + Owner().Name()); }
    void OnDestroyed() override { Journal().push_back("destroyed " + Owner().Name()); }
};

// The two root objects have different fates in the single-mode test: Keeper is told to survive the
// next load and Loader is not.
constexpr const char* kLaunch = R"({"name": "Launch", "children": [
  {"name": "Loader", "components": [{"type": "Marker"}]},
  {"name": "Keeper", "components": [{"type": "Marker"}]}
]})";

// Defeat starts inactive: it gets OnCreate but no OnFirstFrame, and ordinary lookups skip it.
constexpr const char* kGame = R"({"name": "Game", "children": [
  {"name": "Canvas", "children": [
    {"name": "Win", "components": [{"type": "Marker"}]},
    {"name": "Defeat", "active": false, "components": [{"type": "Marker"}]}
  ]},
  {"name": "Cannon", "components": [{"type": "Marker", "fields": {"lookFor": "Canvas/Win"}}]}
]})";

class SceneLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene files name component types by string, so Marker must be registered before a scene
        // that uses it is loaded.
        RegisterComponent<Marker>();
        Journal().clear();
        assets.Write("scenes/Launch.json", kLaunch);
        assets.Write("scenes/Game.json", kGame);
        // Two things feed the expected error text: the type is not registered, and the child has
        // no name, so it is reported as "(unnamed)".
        assets.Write("scenes/Broken.json", R"({"name": "Broken", "children": [{"components": [{"type": "Nope"}]}]})");
    }

    void StepFrame() { engine.RunFrame(1.0f / 60.0f); }
    // Frames until `done` holds; the loader thread gets a moment between frames.
    bool StepUntil(const std::function<bool()>& done) {
        // The cap turns a load that never finishes into a failed assertion instead of a hang.
        // `done` may run twice per frame and once more at the end, so it must tolerate repeated
        // calls.
        for (int frame = 0; frame < 5000; ++frame) {
            if (done()) return true;
            StepFrame();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // ASSERT_TRUE returns from the enclosing function, which must therefore return void. A failure
    // here ends this helper, not the calling test.
    void LoadNow(const char* name) {
        auto op = scenes.LoadScene(name);
        ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }));
    }

    test::TempAssets assets;
    Engine engine;
    // Built from engine, so it is declared after it; members are destroyed in reverse, which puts
    // scenes first and the asset folder last.
    SceneManager scenes{engine};
};

TEST_F(SceneLoadingTest, HeldBackActivationStopsAtNineTenthsUntilAllowed) {
    auto op = scenes.LoadSceneAsync("Game");
    // Set before the first frame, since otherwise the scene could be activated in the same frame
    // that finds the file read.
    op->SetAllowSceneActivation(false);
    float last = 0;
    // The condition doubles as a check: each call compares the progress with the value seen by the
    // call before.
    ASSERT_TRUE(StepUntil([&] {
        EXPECT_GE(op->Progress(), last) << "progress never goes back";
        last = op->Progress();
        return op->Progress() >= 0.9f;
    }));
    // The file is already read, so these extra frames show that waiting alone does not move the
    // load past 0.9.
    for (int i = 0; i < 10; ++i) StepFrame();
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(scenes.Find("Cannon"), nullptr) << "nothing of the scene exists before activation";

    op->SetAllowSceneActivation(true);
    // One frame is enough, because only activation was still to do.
    StepFrame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_NE(scenes.Find("Cannon"), nullptr);
    EXPECT_EQ(op->LoadedScene().name, "Game");
    EXPECT_EQ(scenes.ActiveScene(), op->LoadedScene());
}

// Without the loader thread, an asynchronous load has read its file when
// the call returns, so it takes the same frames on every run.
TEST_F(SceneLoadingTest, WithoutTheLoaderThreadTheFileIsReadBeforeTheCallReturns) {
    scenes.SetReadOnLoaderThread(false);
    auto op = scenes.LoadSceneAsync("Game");
    EXPECT_FALSE(op->IsDone()) << "the scene is still made in the next scene-loading phase";
    StepFrame();
    EXPECT_TRUE(op->IsDone()) << "done in the first frame, however long the read took";
    EXPECT_NE(scenes.Find("Cannon"), nullptr);
}

TEST_F(SceneLoadingTest, ActivationCreatesAllThenDoneThenHandlersInSubscriptionOrder) {
    // The handlers capture op by reference and are subscribed before it is assigned. This works
    // because they run in a later frame, after LoadSceneAsync has returned.
    std::shared_ptr<SceneLoadOperation> op;
    auto handler = [&](const char* who) {
        // `who` is captured by value, since the parameter is gone by the time the handler runs.
        return [&, who](const Scene& scene, LoadSceneMode mode) {
            EXPECT_TRUE(op->IsDone()) << "the load is done before the notification";
            EXPECT_EQ(mode, LoadSceneMode::Single);
            Journal().push_back(std::string("loaded ") + scene.name + " by " + who);
        };
    };
    scenes.SubscribeSceneLoaded(handler("root"));
    scenes.SubscribeSceneLoaded(handler("loading screen"));
    op = scenes.LoadSceneAsync("Game");
    ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }));
    // OnFirstFrame comes a frame after activation, so one more step is needed for the two "first"
    // lines. Defeat is inactive and has none.
    StepFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create Win", "create Defeat", "create Cannon", "loaded Game by root",
                                                   "loaded Game by loading screen", "first Win", "first Cannon"}));
    EXPECT_TRUE(scenes.Find("Cannon")->GetComponent<Marker>()->found) << "every object exists before any OnCreate";
}

TEST_F(SceneLoadingTest, SingleModeReplacesTheLoadedScenesAndKeepsSurvivors) {
    LoadNow("Launch");
    SceneObject* keeper = scenes.Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    keeper->SurviveSceneLoads();
    // A Ref turns false once its object is destroyed, which the raw pointer cannot show.
    Ref<SceneObject> keeperRef(keeper);
    Ref<SceneObject> loaderRef(scenes.Find("Loader"));

    scenes.SubscribeSceneLoaded([&](const Scene&, LoadSceneMode) {
        EXPECT_FALSE(loaderRef) << "the previous scene's objects are gone when handlers run";
        EXPECT_TRUE(keeperRef);
        Journal().push_back("loaded");
    });
    // Lets the Launch objects run OnFirstFrame before the journal is cleared; otherwise their
    // lines would appear among those of the Game load.
    StepFrame();
    Journal().clear();
    auto op = scenes.LoadSceneAsync("Game");
    ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }));

    // The old scene is torn down before the new one is created. Keeper does not appear at all: it
    // is neither destroyed nor created again.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"destroyed Loader", "create Win", "create Defeat", "create Cannon",
                                                   "loaded"}));
    EXPECT_TRUE(keeperRef);
    ASSERT_EQ(scenes.LoadedScenes().size(), 1u);
    EXPECT_EQ(scenes.LoadedScenes()[0].name, "Game");
    std::vector<std::string> roots;
    for (SceneObject* r : scenes.RootsOf(op->LoadedScene())) roots.push_back(r->Name());
    EXPECT_EQ(roots, (std::vector<std::string>{"Canvas", "Cannon"}));
    EXPECT_EQ(keeperRef->SceneId(), Engine::kPersistentScene);
}

TEST_F(SceneLoadingTest, AMissingOrRejectedSceneEndsFailedAndLeavesTheLoadedScene) {
    LoadNow("Launch");
    int notified = 0;
    scenes.SubscribeSceneLoaded([&](const Scene&, LoadSceneMode) { ++notified; });
    LogCapture log;

    // A scene that cannot be found fails within the call, so no frame is run before checking.
    // Broken exists and is rejected later, so it needs StepUntil.
    auto missing = scenes.LoadSceneAsync("Nowhere");
    EXPECT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->Failed());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene \"Nowhere\" not found"));

    auto broken = scenes.LoadSceneAsync("Broken");
    ASSERT_TRUE(StepUntil([&] { return broken->IsDone(); }));
    EXPECT_TRUE(broken->Failed());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/Broken.json:1: Broken/(unnamed): unknown component type \"Nope\""));
    // One more frame gives a late notification the chance to show up in the count.
    StepFrame();
    EXPECT_EQ(notified, 0);
    EXPECT_NE(scenes.Find("Loader"), nullptr) << "a failed load unloads nothing";
}

TEST_F(SceneLoadingTest, AHandlerMayUnsubscribeItselfWhileNotified) {
    std::vector<std::string> calls;
    // Declared first because the handler captures it by reference; it has its real value before
    // any load can call the handler.
    int selfId = 0;
    selfId = scenes.SubscribeSceneLoaded([&](const Scene& s, LoadSceneMode) {
        calls.push_back("once " + s.name);
        // Removing the running handler must not make the notification skip the next one, so
        // "always Launch" still has to follow.
        scenes.UnsubscribeSceneLoaded(selfId);
    });
    scenes.SubscribeSceneLoaded([&](const Scene& s, LoadSceneMode) { calls.push_back("always " + s.name); });
    LoadNow("Launch");
    LoadNow("Game");
    EXPECT_EQ(calls, (std::vector<std::string>{"once Launch", "always Launch", "always Game"}));
}

TEST_F(SceneLoadingTest, AdditiveLoadsKeepTheLoadedScenesAndFinishInOrder) {
    LoadNow("Launch");
    std::vector<std::pair<std::string, LoadSceneMode>> loaded;
    scenes.SubscribeSceneLoaded([&](const Scene& s, LoadSceneMode m) { loaded.emplace_back(s.name, m); });
    auto first = scenes.LoadSceneAsync("Game", LoadSceneMode::Additive);
    auto second = scenes.LoadSceneAsync("Launch", LoadSceneMode::Additive);
    // Both loads are pending at once and only the second is waited for, so finding the first done
    // as well shows they finish in the order requested.
    ASSERT_TRUE(StepUntil([&] { return second->IsDone(); }));
    EXPECT_TRUE(first->IsDone());
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], std::make_pair(std::string("Game"), LoadSceneMode::Additive));
    EXPECT_EQ(loaded[1].first, "Launch");
    // The original Launch, Game and a second Launch: the same scene can be loaded twice.
    EXPECT_EQ(scenes.LoadedScenes().size(), 3u);
    EXPECT_EQ(scenes.ActiveScene().name, "Launch") << "an additive load leaves the active scene";
    EXPECT_NE(scenes.FindScene("Game").id, scenes.ActiveScene().id);
}

TEST_F(SceneLoadingTest, LookupsSeeActiveObjectsOrEveryOne) {
    LoadNow("Game");
    EXPECT_EQ(scenes.Find("Canvas/Win"), scenes.Find("Win"));
    EXPECT_EQ(scenes.Find("Canvas/Defeat"), nullptr) << "inactive objects are not found by path";
    // Win and Cannon count; Defeat is the third, seen only with IncludeInactive.
    EXPECT_EQ(scenes.FindComponents<Marker>().size(), 2u);
    EXPECT_EQ(scenes.FindComponents<Marker>(ObjectFilter::IncludeInactive).size(), 3u);
    EXPECT_EQ(&scenes.FindComponent<Marker>()->Owner(), scenes.Find("Win"));
    // Switching off the parent hides Win too, though its own flag is untouched, and leaves Cannon
    // alone.
    scenes.Find("Canvas")->SetActive(false);
    EXPECT_EQ(scenes.FindComponents<Marker>().size(), 1u);
}

}  // namespace
