#pragma once
// A headless engine with the UI event module and the desktop services on
// their default settings except no latency: the services answer on their
// own threads at once, and Settle() lets every answer reach the main thread.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/DesktopAdClient.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/RegisterServiceComponents.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiEvents.h"

namespace engine::test {

class ServiceFixture : public ::testing::Test {
protected:
    ServiceFixture() : events({1080, 1920}) {
        Log::SetStderrEnabled(false);
        RegisterUiComponents();
        RegisterServiceComponents();
        engine.AddModule(events);
        Services::Reset();
        Set("ads.latency_ms", "0");
        Set("consent.latency_ms", "0");
        Set("review.latency_ms", "0");
        Set("deps.latency_ms", "0");
        Set("url.open", "false");
        MainThreadDispatcher::Instance();
    }
    ~ServiceFixture() override {
        Services::Reset();
        // Removed with their hooks, so the single instances (dispatcher, ad
        // manager, root) let go of this engine's objects before the next test.
        std::vector<SceneObject*> roots;
        for (const auto& r : engine.Roots()) roots.push_back(r.get());
        for (SceneObject* r : roots) engine.Destroy(*r);
        Frame();
        engine.Clear();
        Log::SetStderrEnabled(true);
    }

    static void Set(const std::string& name, const std::string& value) {
        std::string error;
        ASSERT_TRUE(Services::Settings().Set(name, value, error)) << error;
    }
    DesktopAdClient& Ads() { return dynamic_cast<DesktopAdClient&>(Services::Ads()); }

    void Frame(float seconds = 1.0f / 60.0f) { engine.RunFrame(seconds); }
    // Lets the ad client's answers, and what they queue for the main
    // thread, run to the end.
    void Settle() {
        for (int i = 0; i < 8; ++i) {
            Ads().WaitIdle();
            Frame();
        }
    }
    void StepSeconds(float seconds) {
        for (float t = 0; t < seconds; t += 0.25f) {
            Frame(0.25f);
            Ads().WaitIdle();
        }
        Settle();
    }
    static Vec2 CentreOf(const SceneObject& o) {
        const UiRect r = o.GetComponent<RectTransform>()->ScreenRect();
        return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
    }
    void Tap(Vec2 p) {
        events.Feed(InputEvent::PointerDown(p));
        events.Feed(InputEvent::PointerUp(p));
        Frame();
    }
    void Click(const Button& b) { Tap(CentreOf(b.Owner())); }

    Engine engine;
    UiEvents events;
    LogCapture log;
};

}  // namespace engine::test
