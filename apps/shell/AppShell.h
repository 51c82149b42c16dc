#pragma once
// What the game and the authoring tool start the same way: the asset
// loaders and component types every scene file may name, and the window
// with its OpenGL device (or, headless, a manually stepped clock and a
// device that draws nothing).
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderDevice.h"

struct AppWindowOptions {
    engine::Vec2Int size{540, 960};
    bool headless = false;
    engine::WindowMode mode = engine::WindowMode::Windowed;
    std::string title = "Voxel Cannon";
    // Said after "No window could be opened; " when there is no display.
    std::string withoutWindow;
};

namespace engine {
class Engine;
class UiEvents;
class PhysicsWorld;
class RenderWorld;
class UiRenderer;
class UiOverlay;
}  // namespace engine

// The engine and the modules both apps run each frame.
struct AppEngine {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::UiEvents> ui;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::RenderWorld> render;
    std::unique_ptr<engine::UiRenderer> uiRenderer;
    std::unique_ptr<engine::UiOverlay> uiOverlay;
};

struct AppWindow {
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::RenderDevice> device;
};

class AppShell {
public:
    // The engine's loaders and components and the game's components.
    static void RegisterTypes();
    // False, logged, when no window or no OpenGL 3.3 could be had.
    static bool OpenWindow(const AppWindowOptions& options, AppWindow& out);
    // The engine with its modules in the order they run each frame: UI
    // events (in `uiSize` pixels), physics, whatever `between` adds (the
    // game's scenes and stores), then rendering to the platform's viewport
    // with the UI drawn over it.
    static void StartEngine(engine::Platform& platform, engine::RenderDevice& device, engine::Vec2Int uiSize,
                            const std::function<void(AppEngine&)>& between, AppEngine& out);
};
