/*
 * Drives the authoring tool from start to exit. Start opens the window, takes ownership of the
 * engine modules and builds the scene for the chosen mode, keeping references to its director and
 * orbit camera. Run then either goes to the batch path, which presses Return through the
 * generator's steps and saves, or loops over frames that feed scripted and real input to the
 * camera, the director and the UI before the engine runs. Start has to succeed before Run, which
 * uses the platform, engine and renderer without checking them.
 */
#include "apps/authoring/AuthoringApp.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>

#include "apps/authoring/AuthoringDirector.h"
#include "apps/authoring/AuthoringScenes.h"
#include "apps/authoring/OrbitCamera.h"
#include "apps/shell/AppShell.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Input.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/WritePng.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiRenderer.h"
#include "game/core/GameComponents.h"
#include "game/objectgenerator/VoxelModelGenerator.h"

using namespace engine;

namespace {

// The letter branch needs Key::A to Key::Z to be consecutive, as SDL's lower-case key codes are:
// Key::C is two past Key::A and becomes SDLK_a + 2, which is SDLK_c. A key outside Return, Space
// and the letters becomes SDLK_UNKNOWN.
SDL_Keycode ToSdl(Key key) {
    if (key == Key::Return) return SDLK_RETURN;
    if (key == Key::Space) return SDLK_SPACE;
    if (key >= Key::A && key <= Key::Z) return SDLK_a + (static_cast<int>(key) - static_cast<int>(Key::A));
    return SDLK_UNKNOWN;
}

}  // namespace

AuthoringApp::AuthoringApp(AuthoringOptions options) : _options(std::move(options)) {}

AuthoringApp::~AuthoringApp() {
    // The order is explicit because the members' own reverse order would destroy the platform
    // before the engine. The engine is null when Start failed at the window, hence the test.
    if (_engine) _engine->Clear();
    _uiOverlay.reset();
    _uiRenderer.reset();
    _ui.reset();
    _physics.reset();
    _render.reset();
    _device.reset();
    _engine.reset();
    // Input holds a bare pointer to the platform, so it is detached before the platform is
    // destroyed.
    Input::SetPlatform(nullptr);
    _platform.reset();
}

bool AuthoringApp::Start() {
    Resources::SetRoot(_options.assets.empty() ? std::filesystem::path(VC_SOURCE_ASSETS_DIR)
                                               : std::filesystem::path(_options.assets));
    AppShell::RegisterTypes();
    RegisterComponent<AuthoringDirector>();
    RegisterComponent<OrbitCamera>();

    AppWindowOptions window;
    window.size = {_options.width, _options.height};
    window.headless = _options.headless;
    window.title = "Voxel Cannon authoring";
    window.withoutWindow = "--batch works without one";
    AppWindow opened;
    if (!AppShell::OpenWindow(window, opened)) return false;
    _platform = std::move(opened.platform);
    _device = std::move(opened.device);
    Input::SetPlatform(_platform.get());
    AppEngine modules;
    // The engine modules are given references to the platform and the device, so both already sit
    // in members that outlive this call.
    AppShell::StartEngine(*_platform, *_device, _platform->ScreenSize(), {}, modules);
    _engine = std::move(modules.engine);
    _ui = std::move(modules.ui);
    _physics = std::move(modules.physics);
    _render = std::move(modules.render);
    _uiRenderer = std::move(modules.uiRenderer);
    _uiOverlay = std::move(modules.uiOverlay);
    return BuildScene();
}

bool AuthoringApp::BuildScene() {
    AuthoringScene scene;
    std::string error;
    bool ok = false;
    switch (_options.mode) {
        case AuthoringMode::Generate: ok = AuthoringScenes::BuildGenerator(_options, scene, error); break;
        case AuthoringMode::Edit: ok = AuthoringScenes::BuildEditor(_options, scene, error); break;
        case AuthoringMode::Effects: ok = AuthoringScenes::BuildEffects(scene); break;
    }
    if (!ok) {
        Log::Error("voxel-author: {0}", error);
        return false;
    }
    _director = scene.director;
    _orbit = scene.orbit;
    return true;
}

int AuthoringApp::RunBatch() {
    // The cast is unchecked: batch mode needs Start to have opened the headless platform.
    auto* platform = static_cast<HeadlessPlatform*>(_platform.get());
    AuthoringDirector* director = _director.Get();
    // Only the generator scene sets this reference, so batch mode ends with code 1 for the editor
    // and effects scenes.
    ObjectGenerator::VoxelModelGenerator* generator = director ? director->generator.Get() : nullptr;
    if (!generator) {
        Log::Error("voxel-author: --batch runs the generator on a model");
        return 1;
    }
    std::vector<InputEvent> events;
    const auto frame = [&] {
        events.clear();
        platform->PollEvents(events);
        _engine->RunFrame(1.0f / 60.0f);
    };
    frame();  // the generator starts
    for (int step = 0; step < 4; ++step) {
        // The third Return has painted the cells and the fourth turns them into the target, so
        // this is the one moment to drop clear cells: before it they have no colours, and after it
        // DropClearCells refuses.
        if (step == 3 && _options.dropClear) Log::Info("{0} cells painted clear deactivated", director->DropClearCells());
        const int before = generator->currentVoxel;
        platform->PressKey(Key::Return);
        frame();
        if (step == 0 && generator->currentVoxel == before) {
            Log::Error("voxel-author: the generator made no cells for '{0}'", _options.model);
            return 1;
        }
    }
    frame();
    if (!director->Finished() || !director->Save()) return 1;
    _engine->Quit();
    return 0;
}

int AuthoringApp::Run() {
    if (_options.batch) return RunBatch();
    std::vector<InputEvent> events;
    bool down = false;
    Vec2 last, start;
    float travelled = 0;
    // Moves orbit the camera at once, even if the gesture later counts as a click. The path length
    // is summed, not the distance from the start: 4 pixels right and 4 back make 8, which is not
    // below 6, so no cell is clicked.
    const auto pointer = [&](const InputEvent& e) {
        if (e.type == InputEventType::PointerDown) {
            down = true;
            last = start = e.position;
            travelled = 0;
        } else if (e.type == InputEventType::PointerMove && down) {
            const Vec2 d = e.position - last;
            travelled += std::fabs(d.x) + std::fabs(d.y);
            last = e.position;
            if (OrbitCamera* o = _orbit.Get()) o->Drag(d);
        } else if (e.type == InputEventType::PointerUp && down) {
            down = false;
            if (travelled < 6.0f)
                if (AuthoringDirector* d = _director.Get()) d->Click(e.position);
        }
    };
    // Frames count from 1, so a scripted entry left at frame 0 never fires.
    for (long frame = 1;; ++frame) {
        for (const ScriptedKey& k : _options.keys) {
            if (k.frame != frame) continue;
            // Keys go in before PollEvents so that they can count in this same frame; with a real
            // window they travel through SDL's own event queue.
            if (auto* h = dynamic_cast<HeadlessPlatform*>(_platform.get())) {
                h->PressKey(k.key);
            } else {
                SDL_Event e{};
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = ToSdl(k.key);
                SDL_PushEvent(&e);
            }
        }
        events.clear();
        const bool running = _platform->PollEvents(events);
        // Scripted gestures join the polled events and take the same path as a real pointer.
        // Press, move and release all fall in this one frame.
        for (const ScriptedPointer& p : _options.pointers) {
            if (p.frame != frame) continue;
            events.push_back(InputEvent::PointerDown({p.x, p.y}));
            if (p.dx != 0 || p.dy != 0) events.push_back(InputEvent::PointerMove({p.x + p.dx, p.y + p.dy}));
            events.push_back(InputEvent::PointerUp({p.x + p.dx, p.y + p.dy}));
        }
        for (const InputEvent& e : events) {
            if (e.type == InputEventType::Resize) _render->SetViewport(e.size.x, e.size.y);
            pointer(e);
        }
        _ui->Feed(events);
        if (!running) break;
        _engine->RunFrame(1.0f / 60.0f);
        const bool lastFrame = _options.frames > 0 && frame >= _options.frames;
        if (lastFrame && !_options.screenshot.empty()) {
            // The pixels are read before SwapBuffers, because the back buffer's contents are
            // undefined after a swap.
            if (auto pixels = _device->ReadPixels())
                WritePng(_options.screenshot, pixels->Width(), pixels->Height(), pixels->Pixels());
            else
                Log::Warning("No screenshot: this run draws no pixels (headless)");
        }
        _platform->SwapBuffers();
        if (lastFrame) break;
    }
    _engine->Quit();
    return 0;
}
