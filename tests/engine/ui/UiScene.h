#pragma once
// A headless engine with the UI event module and a small vocabulary for
// building screens and pointing at them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/RecordingDevice.h"

namespace engine::test {

// Left at its defaults, a plan is a 100 x 100 square centred on its parent.
struct RectPlan {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
};

// A rectangle of `size` canvas units whose bottom-left corner is `at`.
inline RectPlan At(Vec2 at, Vec2 size) { return {{0, 0}, {0, 0}, {0, 0}, at, size}; }

class UiScene : public ::testing::Test {
protected:
    // A 1080 x 1920 window: canvas units are pixels.
    UiScene() : events({1080, 1920}) {
        RegisterUiComponents();
        engine.AddModule(events);
    }

    SceneObject& AddCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        SceneObject& o = engine.CreateObject(name);
        o.AddComponent<Canvas>().sortOrder = sortOrder;
        return o;
    }
    SceneObject& AddRect(SceneObject& parent, const std::string& name, const RectPlan& plan) {
        SceneObject& o = engine.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = plan.anchorMin;
        rt.anchorMax = plan.anchorMax;
        rt.pivot = plan.pivot;
        rt.anchoredPosition = plan.position;
        rt.sizeDelta = plan.size;
        return o;
    }
    Image& AddImage(SceneObject& parent, const std::string& name, const RectPlan& plan) {
        return AddRect(parent, name, plan).AddComponent<Image>();
    }
    // A button that writes its name to `clicks` when clicked.
    Button& AddButton(SceneObject& parent, const std::string& name, const RectPlan& plan) {
        SceneObject& o = AddRect(parent, name, plan);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        // The name is captured by value because the parameter is a reference, often to a temporary
        // that is gone by the time of the click.
        b.AddClickHandler([this, name] { clicks.push_back(name); });
        return b;
    }

    void Frame() { engine.RunFrame(1.0f / 60.0f); }
    void Press(Vec2 p) { events.Feed(InputEvent::PointerDown(p)); }
    void MoveTo(Vec2 p) { events.Feed(InputEvent::PointerMove(p)); }
    void Release(Vec2 p) { events.Feed(InputEvent::PointerUp(p)); }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
        Frame();
    }
    // Draws as a frame does: after the frame's layout pass.
    const std::vector<ScreenQuad>& DrawQuads() {
        CanvasLayout::LayOutAll();
        device.BeginFrame({});
        renderer.Draw(device, Canvas::ScreenSize().x, Canvas::ScreenSize().y);
        return device.quads;
    }

    Engine engine;
    UiEvents events;
    UiRenderer renderer;
    RecordingDevice device;
    std::vector<std::string> clicks;
};

}  // namespace engine::test
