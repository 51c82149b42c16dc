/*
 * Prepares an app up to its first frame: it registers the types scene files may name, opens a
 * platform with a matching render device, then builds the engine and its modules on them.
 * StartEngine takes the platform and device by reference and AppEngine does not own them, so the
 * caller keeps the AppWindow from OpenWindow.
 */
#include "apps/shell/AppShell.h"

#include "engine/assets/StandardLoaders.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiRenderer.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/core/GameComponents.h"

using namespace engine;

void AppShell::RegisterTypes() {
    RegisterStandardLoaders();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterAudioComponents();
    RegisterUiComponents();
    RegisterGameComponents();
}

void AppShell::StartEngine(Platform& platform, RenderDevice& device, Vec2Int uiSize,
                           const std::function<void(AppEngine&)>& between, AppEngine& out) {
    // AppEngine declares the engine first, so when it is destroyed the modules go before the
    // engine they were added to.
    out.engine = std::make_unique<Engine>();
    out.ui = std::make_unique<UiEvents>(uiSize);
    out.engine->AddModule(*out.ui);
    out.physics = std::make_unique<PhysicsWorld>(*out.engine);
    // An empty function is allowed and skipped, since calling one would throw. In a fresh
    // AppEngine the callback finds engine, ui and physics set, while render, uiRenderer and
    // uiOverlay are still null.
    if (between) between(out);
    out.render = std::make_unique<RenderWorld>(device);
    out.render->SetViewport(platform.Width(), platform.Height());
    out.engine->AddModule(*out.render);
    out.uiRenderer = std::make_unique<UiRenderer>();
    out.uiOverlay = std::make_unique<UiOverlay>(*out.render, *out.uiRenderer);
}

bool AppShell::OpenWindow(const AppWindowOptions& options, AppWindow& out) {
    if (options.headless) {
        HeadlessPlatformOptions o;
        o.size = options.size;
        o.clock = HeadlessClock::Manual;
        out.platform = std::make_unique<HeadlessPlatform>(o);
        out.device = std::make_unique<NullRenderDevice>();
        return true;
    }
    SdlPlatformOptions o;
    o.size = options.size;
    o.mode = options.mode;
    o.title = options.title;
    auto sdl = SdlPlatform::Create(o);
    if (!sdl) {
        Log::Error("No window could be opened; {0}", options.withoutWindow);
        return false;
    }
    auto gl = GlRenderDevice::Create();
    if (!gl) {
        Log::Error("OpenGL 3.3 could not be initialised");
        return false;
    }
    // Ownership moves only once both exist, so a failed start leaves `out` as it was, and a window
    // without OpenGL is closed as `sdl` goes out of scope.
    out.platform = std::move(sdl);
    out.device = std::move(gl);
    return true;
}
