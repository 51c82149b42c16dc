#pragma once
// The real game scene from the project's assets, played headless with
// scripted time: the root, the scene "Game" loaded and handed over as the
// loading screen does, a throw-away data folder. With a render device it
// also draws, for image tests.
#include <memory>
#include <string>

#include "../../engine/store/TempFolder.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Vec2Int.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Stores.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
class RenderDevice;
class RenderWorld;
class UiOverlay;
class SceneObject;
}  // namespace engine
class GameManager;

class RealScene {
public:
    explicit RealScene(engine::Vec2Int screen, engine::RenderDevice* device = nullptr);
    ~RealScene();

    // False when the scene did not load.
    bool Start();
    void StepFrame(float seconds = 1.0f / 60.0f) { engine.RunFrame(seconds); }
    void StepSeconds(float seconds);
    void Resize(engine::Vec2Int screen);
    engine::SceneObject* Find(const std::string& path) const;
    GameManager& Game();
    // Draws a frame through the render device.
    void Draw();
    // Draws a frame and reads it back (an empty texture, with a failure,
    // when the device gives no pixels).
    engine::Texture Shot();

    engine::test::TempFolder data;
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    engine::SceneManager scenes{engine};
    std::unique_ptr<engine::Stores> stores;
    std::shared_ptr<engine::NullAudioDevice> audio;
    engine::UiEvents events;
    std::unique_ptr<engine::RenderWorld> render;
    engine::UiRenderer uiRenderer;
    std::unique_ptr<engine::UiOverlay> overlay;
    engine::LogCapture log;
};
