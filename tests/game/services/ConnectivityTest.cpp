// Offline: the alert shows and game time stops on the same frame; back
// online on the first reachable frame. Unscaled time keeps running.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "game/core/GameComponents.h"
#include "game/services/InternetConnectionChecker.h"

namespace {

using engine::Reachability;

// Hands back whatever `value` holds when it is asked, so a test switches the network between two
// frames by assigning the field. It starts reachable.
class FakeNetwork : public engine::NetworkReachability {
public:
    Reachability value = Reachability::ReachableViaLocalAreaNetwork;
    Reachability InternetReachability() const override { return value; }
};

// Counts unscaled seconds in a frame task, as the loading screen's fade does.
class UnscaledTicker final : public engine::Component {
public:
    static constexpr const char* kTypeName = "UnscaledTicker";
    int ticks = 0;
    void OnFirstFrame() override { StartTask(Tick()); }
    // Has no exit of its own: each pass sleeps 0.1 unscaled seconds and then counts one, about one
    // tick for a 0.1 s frame.
    engine::FrameTask Tick() {
        for (;;) {
            co_await engine::UnscaledSeconds{0.1f};
            ++ticks;
        }
    }
};

class ConnectivityTest : public ::testing::Test {
protected:
    // The fake network is in place before the checker is added, and the last line runs one online
    // frame, so every test starts from a settled online state. The alert is a child object: hiding
    // it leaves the checker's own object active.
    ConnectivityTest() {
        RegisterGameComponents();
        engine::Services::SetNetwork(network);
        engine::SceneObject& o = engine.CreateObject("Connectivity");
        alert = &engine.CreateObject("Alert", &o);
        alert->SetActive(false);
        o.AddComponent<InternetConnectionChecker>().connectionAlert = alert;
        ticker = &engine.CreateObject("Loading").AddComponent<UnscaledTicker>();
        engine.RunFrame(0.1f);
    }
    ~ConnectivityTest() override {
        engine.Clear();
        engine::Services::Reset();
    }

    engine::Engine engine;
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();
    engine::SceneObject* alert = nullptr;
    UnscaledTicker* ticker = nullptr;
};

TEST_F(ConnectivityTest, OfflineShowsTheAlertAndStopsGameTimeButNotUnscaledTime) {
    network->value = Reachability::NotReachable;
    engine.RunFrame(0.1f);
    EXPECT_TRUE(alert->ActiveSelf());
    EXPECT_EQ(engine.TimeScale(), 0.0f);
    // Read after the frame that went offline, so whatever that frame added is already in the
    // baseline.
    const double gameTime = engine.GameTime();
    const int ticks = ticker->ticks;
    for (int i = 0; i < 10; ++i) engine.RunFrame(0.1f);
    EXPECT_DOUBLE_EQ(engine.GameTime(), gameTime);
    // Ten frames of 0.1 s should give ten ticks; one fewer is accepted because rounding can push a
    // tick past the last frame.
    EXPECT_GE(ticker->ticks, ticks + 9);
}

TEST_F(ConnectivityTest, EitherReachableNetworkResumesOnTheFirstReachableFrame) {
    // Each pass goes offline first, so the second network is tested on a real return and not on a
    // state left over from the first.
    for (Reachability online : {Reachability::ReachableViaCarrierDataNetwork, Reachability::ReachableViaLocalAreaNetwork}) {
        network->value = Reachability::NotReachable;
        engine.RunFrame(0.1f);
        ASSERT_TRUE(alert->ActiveSelf());
        network->value = online;
        engine.RunFrame(0.1f);
        EXPECT_FALSE(alert->ActiveSelf()) << int(online);
        EXPECT_EQ(engine.TimeScale(), 1.0f) << int(online);
    }
}

TEST_F(ConnectivityTest, OnlineTheTimeScaleIsForcedBackEveryFrame) {
    engine.SetTimeScale(0.5f);
    engine.RunFrame(0.1f);
    EXPECT_EQ(engine.TimeScale(), 1.0f);
}

}  // namespace
