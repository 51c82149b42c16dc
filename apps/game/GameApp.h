#pragma once
// The game executable's engine: window (or headless), renderer, physics,
// sound, stores, scenes and UI, and the loop that drives them.
#include <functional>
#include <memory>
#include <vector>

#include "apps/game/CommandLine.h"
#include "engine/core/Vec2.h"

namespace engine {
class Engine;
class Platform;
class RenderDevice;
class RenderWorld;
class PhysicsWorld;
class SceneManager;
class Stores;
class UiEvents;
class UiRenderer;
class UiOverlay;
class AudioDevice;
}  // namespace engine

class GameApp {
public:
    explicit GameApp(CommandLine options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // False, logged, when the engine cannot start.
    bool Start();
    // Runs frames until quit (or the frame limit); returns the exit code.
    int Run();

    engine::Engine& Engine() { return *_engine; }
    // Called with pointer presses that no UI element caught (3D clicks).
    void SetWorldClickHandler(std::function<void(engine::Vec2)> handler) { _worldClick = std::move(handler); }

private:
    void WriteScreenshot();

    CommandLine _options;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::Platform> _platform;
    std::unique_ptr<engine::RenderDevice> _device;
    std::unique_ptr<engine::RenderWorld> _render;
    std::unique_ptr<engine::PhysicsWorld> _physics;
    std::unique_ptr<engine::SceneManager> _scenes;
    std::unique_ptr<engine::Stores> _stores;
    std::unique_ptr<engine::UiEvents> _ui;
    std::unique_ptr<engine::UiRenderer> _uiRenderer;
    std::unique_ptr<engine::UiOverlay> _uiOverlay;
    std::shared_ptr<engine::AudioDevice> _audio;
    std::function<void(engine::Vec2)> _worldClick;
};
