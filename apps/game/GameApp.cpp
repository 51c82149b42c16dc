#include "apps/game/GameApp.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/SdlAudioDevice.h"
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
#include "engine/scene/SceneManager.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Stores.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiRenderer.h"
#include "apps/game/ServiceSetup.h"
#include "game/core/GameComponents.h"

using namespace engine;

GameApp::GameApp(CommandLine options) : _options(std::move(options)) {}

GameApp::~GameApp() {
    // The services' threads stop first (they call into components), then
    // objects go before the modules they talk to, the engine last.
    ServiceSetup::Shutdown();
    if (_engine) _engine->Clear();
    _uiOverlay.reset();
    _uiRenderer.reset();
    _ui.reset();
    _scenes.reset();
    _physics.reset();
    _render.reset();
    _device.reset();
    _stores.reset();
    _engine.reset();
    if (_audio) AudioDevice::SetCurrent(nullptr);
    _audio.reset();
    Input::SetPlatform(nullptr);
    _platform.reset();
}

bool GameApp::Start() {
    RegisterStandardLoaders();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterAudioComponents();
    RegisterUiComponents();
    RegisterGameComponents();

    const Vec2Int size{_options.width, _options.height};
    if (_options.headless) {
        HeadlessPlatformOptions o;
        o.size = size;
        o.clock = HeadlessClock::Manual;
        _platform = std::make_unique<HeadlessPlatform>(o);
        _device = std::make_unique<NullRenderDevice>();
    } else {
        SdlPlatformOptions o;
        o.size = size;
        o.mode = _options.windowed ? WindowMode::Windowed : WindowMode::Fullscreen;
        auto sdl = SdlPlatform::Create(o);
        if (!sdl) {
            Log::Error("No window could be opened; run with --headless to play without one");
            return false;
        }
        _platform = std::move(sdl);
        auto gl = GlRenderDevice::Create();
        if (!gl) {
            Log::Error("OpenGL 3.3 could not be initialised");
            return false;
        }
        _device = std::move(gl);
        auto sdlAudio = std::make_shared<SdlAudioDevice>();
        if (sdlAudio->Open()) {
            _audio = sdlAudio;
            AudioDevice::SetCurrent(_audio.get());
        } else {
            Log::Warning("No sound device; playing silently");
        }
    }

    Input::SetPlatform(_platform.get());

    const std::filesystem::path data =
        _options.dataDir.empty() ? DataFolder::Default() : std::filesystem::path(_options.dataDir);
    if (!ServiceSetup::Install(_options, data)) return false;
    _engine = std::make_unique<engine::Engine>();
    if (_options.seed) _engine->GetRandom().Seed(*_options.seed);
    _ui = std::make_unique<UiEvents>(_platform->ScreenSize());
    _engine->AddModule(*_ui);
    _physics = std::make_unique<PhysicsWorld>(*_engine);
    ConfigureGamePhysics();
    _scenes = std::make_unique<SceneManager>(*_engine);
    _stores = std::make_unique<Stores>(data);
    _engine->AddModule(*_stores);
    _render = std::make_unique<RenderWorld>(*_device);
    _render->SetViewport(_platform->Width(), _platform->Height());
    _engine->AddModule(*_render);
    _uiRenderer = std::make_unique<UiRenderer>();
    _uiOverlay = std::make_unique<UiOverlay>(*_render, *_uiRenderer);
    ServiceSetup::StartInEngine(_options);
    return true;
}

void GameApp::WriteScreenshot() {
    auto pixels = _device->ReadPixels();
    if (!pixels) {
        Log::Warning("No screenshot: this run draws no pixels (headless)");
        return;
    }
    if (WritePng(_options.screenshot, pixels->Width(), pixels->Height(), pixels->Pixels()))
        Log::Info("Screenshot written to {0}", _options.screenshot);
}

int GameApp::Run() {
    std::vector<InputEvent> events;
    const bool fixedStep = _options.headless || _options.frames > 0;
    double last = _platform->NowSeconds();
    for (long frame = 1;; ++frame) {
        events.clear();
        const bool running = _platform->PollEvents(events);
        for (const ScriptedClick& c : _options.clicks)
            if (c.frame == frame) {
                events.push_back(InputEvent::PointerDown({c.x, c.y}));
                events.push_back(InputEvent::PointerUp({c.x, c.y}));
            }
        for (const InputEvent& e : events) {
            if (e.type == InputEventType::Resize) _render->SetViewport(e.size.x, e.size.y);
            if (e.type == InputEventType::PointerDown && _worldClick && !_ui->IsPointerOverUi(e.position))
                _worldClick(e.position);
        }
        _ui->Feed(events);
        if (!running) break;

        const double now = _platform->NowSeconds();
        float dt = fixedStep ? 1.0f / 60.0f : static_cast<float>(std::clamp(now - last, 0.0, 0.1));
        last = now;
        _platform->SetTargetFrameRate(_engine->Settings().targetFrameRate);
        _engine->RunFrame(dt);

        const bool lastFrame = _options.frames > 0 && frame >= _options.frames;
        if (lastFrame && !_options.screenshot.empty()) WriteScreenshot();
        _platform->SwapBuffers();
        if (lastFrame) break;
    }
    _engine->Quit();
    return 0;
}
