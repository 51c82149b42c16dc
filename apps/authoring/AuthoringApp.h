#pragma once
// The authoring tool's engine and loop: a window (or none), the renderer,
// physics, the UI for the status line, and the pointer turned into orbit
// drags and cell clicks.
#include <memory>
#include <string>

#include "apps/authoring/AuthoringOptions.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class Platform;
class RenderDevice;
class RenderWorld;
class PhysicsWorld;
class UiEvents;
class UiRenderer;
class UiOverlay;
}  // namespace engine
class AuthoringDirector;
class OrbitCamera;

class AuthoringApp {
public:
    explicit AuthoringApp(AuthoringOptions options);
    ~AuthoringApp();
    AuthoringApp(const AuthoringApp&) = delete;
    AuthoringApp& operator=(const AuthoringApp&) = delete;

    // False, with the reason logged, when the engine or the scene cannot start.
    bool Start();
    int Run();

private:
    bool BuildScene();
    int RunBatch();

    AuthoringOptions _options;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::Platform> _platform;
    std::unique_ptr<engine::RenderDevice> _device;
    std::unique_ptr<engine::RenderWorld> _render;
    std::unique_ptr<engine::PhysicsWorld> _physics;
    std::unique_ptr<engine::UiEvents> _ui;
    std::unique_ptr<engine::UiRenderer> _uiRenderer;
    std::unique_ptr<engine::UiOverlay> _uiOverlay;
    engine::Ref<AuthoringDirector> _director;
    engine::Ref<OrbitCamera> _orbit;
};
