#include "apps/game/GameApp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Portability.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Input.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/WritePng.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceWorker.h"
#include "engine/store/DataFolder.h"
#include "engine/store/DataFolderLock.h"
#include "engine/services/ServiceDialog.h"
#include "engine/store/Stores.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiRenderer.h"
#include "apps/game/AutoplayBot.h"
#include "apps/game/GameVersion.h"
#include "apps/game/ReplayFile.h"
#include "apps/game/ReplayRecorder.h"
#include "apps/game/StageLines.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/Services.h"
#include "apps/shell/AppShell.h"
#include "apps/game/DemoDirector.h"
#include "apps/game/DemoScene.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Ref.h"
#include "apps/game/ServiceSetup.h"
#include "game/core/GameComponents.h"
#include "game/core/Managers.h"
#include "game/sceneloader/LoadingSceneController.h"

using namespace engine;

namespace {

// Counting in nanoseconds lets two launches within the same second start from different seeds.
unsigned long long ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace

GameApp::GameApp(CommandLine options) : _options(std::move(options)) {}

GameApp::~GameApp() {
    // The services' threads stop first (they call into components), then
    // objects go before the modules they talk to, the engine last.
    ServiceSetup::Shutdown();
    ServiceWorker::SetLockstep(false);
    if (_engine) _engine->Clear();
    _uiOverlay.reset();
    _uiRenderer.reset();
    _ui.reset();
    _scenes.reset();
    _physics.reset();
    _render.reset();
    _device.reset();
    _stores.reset();
    _dataLock.reset();
    _engine.reset();
    if (_audio) AudioDevice::SetCurrent(nullptr);
    _audio.reset();
    Input::SetPlatform(nullptr);
    _platform.reset();
}

bool GameApp::TakeDataFolder() {
    const bool named = !_options.dataDir.empty();
    _dataFolder = named ? std::filesystem::path(_options.dataDir) : DataFolder::Default();
    DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Unusable;
    std::string problem;
    _dataLock = DataFolderLock::Take(_dataFolder, outcome, problem);
    if (outcome == DataFolderLock::Outcome::HeldByAnother) {
        // Two writers would each save over the other's progress.
        Log::Error("The data folder {0} is in use by another copy of the game; quit that one or use another --data-dir",
                   _dataFolder.string());
        return false;
    }
    if (outcome == DataFolderLock::Outcome::Unusable) {
        if (named) {
            Log::Error("The data folder {0} cannot be used: {1}", _dataFolder.string(), problem);
            return false;
        }
        // The player did not choose this folder: playing unsaved beats not playing.
        _notSavedReason = fmt::format("{0} cannot be used: {1}", _dataFolder.string(), problem);
        Log::Warning("The data folder {0}; progress will not be saved", _notSavedReason);
    }
    return true;
}

bool GameApp::Start() {
    // A replay first: it brings the window size, and its data folder must be fresh before it is taken.
    if (!_options.replayFile.empty() && !StartReplay()) return false;
    // Before anything reads or writes a store, and before a window opens.
    if (!TakeDataFolder()) return false;
    AppShell::RegisterTypes();

    AppWindowOptions window;
    window.size = {_options.width, _options.height};
    window.headless = _options.headless;
    window.mode = _options.windowed ? WindowMode::Windowed : WindowMode::Fullscreen;
    window.withoutWindow = "run with --headless to play without one";
    AppWindow opened;
    if (!AppShell::OpenWindow(window, opened)) return false;
    _platform = std::move(opened.platform);
    _device = std::move(opened.device);
    if (!_options.headless) {
        auto sdlAudio = std::make_shared<SdlAudioDevice>();
        if (sdlAudio->Open()) {
            _audio = sdlAudio;
            AudioDevice::SetCurrent(_audio.get());
        } else {
            Log::Warning("No sound device; playing silently");
        }
    }

    Input::SetPlatform(_platform.get());
    QuitSignal::Install();

    const std::filesystem::path& data = _dataFolder;
    // Headless runs, recordings and replays keep the services and scene reads
    // in step with the game steps, so a seed and the input replay a run.
    _lockstep = _options.headless || !_options.recordFile.empty() || _replay;
    ServiceWorker::SetLockstep(_lockstep);
    // A recording starts from the records as they are before anything reads them.
    std::vector<std::pair<std::string, std::string>> records;
    if (!_options.recordFile.empty()) records = ReplayFile::ReadRecords(data);
    if (!ServiceSetup::Install(_options, data)) return false;
    // Every launch is a new game unless a seed is given; the log says which
    // seed to pass to replay it.
    const unsigned long long seed = _options.seed ? *_options.seed : ClockSeed();
    if (!_options.recordFile.empty() && !StartRecording(seed, std::move(records))) return false;
    // A replay's input is in the recorded window's pixels.
    const Vec2Int uiSize = _replay ? Vec2Int{_options.width, _options.height} : _platform->ScreenSize();
    if (_replay && _platform->ScreenSize() != uiSize)
        Log::Warning("The window is {0}x{1}, not the recorded {2}x{3}: the replay plays the same, drawn out of place",
                     _platform->Width(), _platform->Height(), _options.width, _options.height);
    AppEngine modules;
    AppShell::StartEngine(*_platform, *_device, uiSize, [&](AppEngine& m) {
        m.engine->GetRandom().Seed(seed);
        ConfigureGamePhysics();
        _scenes = std::make_unique<SceneManager>(*m.engine);
        _scenes->SetReadOnLoaderThread(!_lockstep && kBuildHasThreads);
        _stores = std::make_unique<Stores>(data);
        m.engine->AddModule(*_stores);
    }, modules);
    _engine = std::move(modules.engine);
    _ui = std::move(modules.ui);
    _physics = std::move(modules.physics);
    _render = std::move(modules.render);
    _uiRenderer = std::move(modules.uiRenderer);
    _uiOverlay = std::move(modules.uiOverlay);
    Log::Info("Random seed {0}{1}", seed,
              _replay ? " (from the replay)" : _options.seed ? " (from --seed)" : " (from the clock; --seed replays it)");
    // Nothing shows a headless frame, and the layout pass keeps play the same without it.
    _render->SetDrawing(!_options.headless || _options.headlessDraw);
    _render->SetSkipUnchanged(!_options.headless);
    ServiceSetup::StartInEngine(_options);
    if (!_notSavedReason.empty()) {
        ServiceDialogPlan plan;
        plan.name = "ProgressNotSaved";
        plan.title = "Progress not saved";
        // The log names the folder and the error; the player needs the outcome.
        plan.message = "The folder for saved progress cannot be made or written, so nothing is kept after you quit.";
        plan.choices = {"Play anyway"};
        ServiceDialog::Open(plan, {});
    }

    _last = _rateWindowStart = _runStart = _platform->NowSeconds();
    if (_options.demo) {
        RegisterComponent<DemoDirector>();
        Ref<DemoDirector> director(DemoScene::Build());
        SetWorldClickHandler([director](Vec2 p) {
            if (DemoDirector* d = director.Get()) d->ClickAt(p);
        });
        Log::Info("Demo: a spinning voxel target; click a voxel to break its colour");
        return true;
    }
    auto launch = _scenes->LoadScene(kLaunchScene);
    if (launch->IsDone() && launch->Failed()) {
        Log::Error("The launch scene \"{0}\" could not be loaded; the game cannot start", kLaunchScene);
        return false;
    }
    if (_options.autoplay || _recorder || _replay)
        _stageLines = std::make_unique<::StageLines>(_options.printStageLines ? stdout : nullptr);
    if (_options.autoplay) {
        AutoplayBot::Options bot;
        bot.stages = _options.stages;
        bot.seed = seed;
        bot.aimError = _options.botAimError;
        // An attract mode in a window pauses like a player between shots.
        bot.thinkSeconds = _options.headless ? 0.05f : 0.6f;
        bot.out = _options.printStageLines ? stdout : nullptr;
        bot.onEndingShortcut = [this](bool won) {
            ReplayEntry e;
            e.kind = ReplayEntry::Kind::BotEnding;
            e.won = won;
            Record(e);
        };
        _bot = std::make_unique<AutoplayBot>(bot, *_stageLines);
    }
    return true;
}

bool GameApp::StartReplay() {
    _startFailureCode = 2;
    std::string error;
    auto replay = ReplayFile::Load(_options.replayFile, error);
    if (!replay) {
        Log::Error("The replay {0} is refused: {1}", _options.replayFile, error);
        return false;
    }
    _replay = std::make_unique<ReplayFile>(std::move(*replay));
    _replay->ApplyTo(_options);
    std::filesystem::path data = _options.dataDir;
    if (!_replay->PrepareDataFolder(data, !_options.dataDir.empty(), error)) {
        Log::Error("The replay is refused: {0}", error);
        return false;
    }
    _options.dataDir = data.string();
    Log::Info("Replaying {0}: {1} steps{2}, into the data folder {3}", _options.replayFile, _replay->LastStep(),
              _replay->endStep ? "" : " (the recording was cut off)", data.string());
    _startFailureCode = 1;
    return true;
}

bool GameApp::StartRecording(unsigned long long seed, std::vector<std::pair<std::string, std::string>> records) {
    ReplayHeader h;
    h.version = kGameVersion;
    h.seed = seed;
    h.width = _platform->Width();
    h.height = _platform->Height();
    for (const SettingInfo& info : ServiceSettings::Known())
        h.services.emplace_back(info.name, Services::Settings().GetString(info.name));
    h.records = std::move(records);
    h.demo = _options.demo;
    h.interstitialFrames = _options.interstitialFrames;
    h.loadingSeconds = _options.loadingSeconds;
    _recorder = std::make_unique<ReplayRecorder>();
    std::string error;
    if (!_recorder->Open(_options.recordFile, h, error)) {
        Log::Error("{0}", error);
        return false;
    }
    Log::Info("Recording a replay to {0}", _options.recordFile);
    return true;
}

bool GameApp::Capture(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    _render->DrawFrame();
    auto pixels = _device->ReadPixels();
    if (!pixels) return false;
    width = pixels->Width();
    height = pixels->Height();
    rgba = pixels->Pixels();
    return true;
}

bool GameApp::WriteScreenshot() { return SaveScreenshot(_options.screenshot); }

bool GameApp::SaveScreenshot(const std::string& path) {
    // The frame is drawn again now, as it stands at quit, whichever way the
    // run ended (the back buffer of a presented frame holds nothing certain).
    _render->DrawFrame();
    auto pixels = _device->ReadPixels();
    if (!pixels) {
        Log::Error("No screenshot: this run draws no pixels");
        return false;
    }
    if (!WritePng(path, pixels->Width(), pixels->Height(), pixels->Pixels())) {
        Log::Error("The screenshot could not be written to {0}", path);
        return false;
    }
    Log::Info("Screenshot written to {0}", path);
    return true;
}

void GameApp::SetPaused(bool paused) {
    // Repeated focus events of the same kind stop here, so the managers are not told twice.
    if (paused == _paused) return;
    _paused = paused;
    Log::Info("{0}", paused ? "Window in the background: game paused, progress saved" : "Window back: game resumed");
    // TryInstance is used so that a pause does not have to create the managers. They are told
    // before the stores are written, so what they save on pausing is part of that write.
    if (Managers* root = Managers::TryInstance()) root->OnApplicationPause(paused);
    // The stores write at the end of a frame; a paused game runs none.
    if (paused) _stores->EndOfFrame();
}

void GameApp::Record(const ReplayEntry& entry) {
    if (!_recorder) return;
    ReplayEntry e = entry;
    e.step = _steps;
    _recorder->Write(e);
}

void GameApp::WindowEvent(const InputEvent& e) {
    if (e.type == InputEventType::Resize) {
        _render->SetViewport(e.size.x, e.size.y);
        _ui->Feed(e);
    } else if (e.type == InputEventType::FocusLost) {
        SetPaused(true);
    } else if (e.type == InputEventType::FocusGained) {
        SetPaused(false);
        _render->Invalidate();  // what the window showed meanwhile is not known
    } else {
        return;
    }
    Record({_steps, ReplayEntry::Kind::Input, e, false});
}

void GameApp::TakeInput(const InputEvent& e) {
    switch (e.type) {
    case InputEventType::PointerDown:
    case InputEventType::PointerMove:
    case InputEventType::PointerUp:
    case InputEventType::Wheel:
    case InputEventType::KeyDown: break;
    default: return;
    }
    if (e.type == InputEventType::PointerDown && _worldClick && !_ui->IsPointerOverUi(e.position))
        _worldClick(e.position);
    _ui->Feed(e);
    _stepEvents.push_back(e);
    Record({_steps, ReplayEntry::Kind::Input, e, false});
}

bool GameApp::ReplayUpToNextStep() {
    const std::vector<ReplayEntry>& entries = _replay->entries;
    for (; _replayNext < entries.size() && entries[_replayNext].step <= _steps; ++_replayNext) {
        const ReplayEntry& e = entries[_replayNext];
        if (e.kind == ReplayEntry::Kind::BotEnding) {
            AutoplayBot::ActAsEndingButtons(e.won);
        } else if (e.event.type == InputEventType::Resize || e.event.type == InputEventType::FocusLost ||
                   e.event.type == InputEventType::FocusGained) {
            WindowEvent(e.event);
        } else {
            TakeInput(e.event);
        }
    }
    if (_steps < _replay->LastStep()) return true;
    Log::Info("Replay over after {0} steps", _steps);
    return false;
}

void GameApp::RunStep() {
    // The services step by the same float step as the engine, so seeded runs keep their answers' frames.
    const float step = static_cast<float>(_fixedStep.StepSeconds());
    Input::SetStepEvents(_stepEvents);
    _stepEvents.clear();
    if (_lockstep || ServiceWorker::ThreadlessMode())
        ServiceWorker::StepAll(std::chrono::nanoseconds(std::llround(step * 1e9)));
    _engine->RunStep(step);
    ++_steps;
    if (_stageLines) _stageLines->Step();
}

bool GameApp::Frame() {
    if (_finished) return false;
    ++_frame;
    _events.clear();
    bool running = _platform->PollEvents(_events);
    if (QuitSignal::Received()) {
        if (running) Log::Info("Quit signal received; quitting");
        running = false;
    }
    // A replay's recorded input drives the game; the window's own is not
    // heeded, bar closing it and showing it again.
    if (_replay) std::erase_if(_events, [](const InputEvent& e) { return e.type != InputEventType::Exposed; });
    for (const ScriptedClick& c : _options.clicks)
        if (c.frame == _frame) {
            _events.push_back(InputEvent::PointerDown({c.x, c.y}));
            _events.push_back(InputEvent::PointerUp({c.x, c.y}));
        }
    for (const InputEvent& e : _events) {
        WindowEvent(e);
        if (e.type == InputEventType::Exposed) _render->Invalidate();
    }
    if (!running) return false;
    // A run in the background keeps its window alive but steps no game time.
    if (_paused && !_replay) {
        if (_options.headless) _platform->SwapBuffers();
        else _platform->WaitForEvent(kPausedWaitSeconds);
        _last = _platform->NowSeconds();
        _fixedStep.Reset();
        if (_recorder) _recorder->Flush();
        return !(_options.frames > 0 && _frame >= _options.frames);
    }
    if (_bot) _bot->Frame(_events);
    for (const InputEvent& e : _events) TakeInput(e);
    if (_options.loadingSeconds >= 0)
        if (auto* loading = LoadingSceneController::Existing()) loading->maxTimer = _options.loadingSeconds;

    // Game time runs in fixed steps. Headless runs and scripted ones run one
    // a frame, as fast as they can headless; a windowed frame runs as many as
    // the wall clock has gathered, then draws once.
    const bool stepAFrame = _options.headless || _options.frames > 0;
    const bool paced = !_options.headless;
    const double now = _platform->NowSeconds();
    // A frame after a rest tick runs the whole tick; a stall runs the usual few.
    const int most = _restFrames > kRestFrames
                         ? static_cast<int>(std::ceil(kRestTickSeconds / _fixedStep.StepSeconds())) + 1
                         : _fixedStep.MaxSteps();
    const int steps = stepAFrame ? 1 : _fixedStep.Advance(std::min(now - _last, 0.25), most);
    _last = now;
    _platform->SetTargetFrameRate(paced ? _engine->Settings().targetFrameRate : 0);
    bool replayOver = false;
    for (int i = 0; i < steps && !_engine->QuitRequested(); ++i) {
        if (_replay && !ReplayUpToNextStep()) {
            replayOver = true;
            break;
        }
        if (_paused) break;  // a replay's recorded pause, lifted at the same step
        RunStep();
    }
    _engine->Draw();
    Present();
    if (_recorder) _recorder->Flush();

    if (paced) {
        ++_rateWindowFrames;
        const double t = _platform->NowSeconds();
        if (t - _rateWindowStart >= kRateLogSeconds) {
            Log::Info("Frame rate: {0:.1f} frames a second over the last {1:.0f} s",
                      _rateWindowFrames / (t - _rateWindowStart), t - _rateWindowStart);
            _rateWindowStart = t;
            _rateWindowFrames = 0;
        }
    }
    if (replayOver || _engine->QuitRequested()) return false;
    return !(_options.frames > 0 && _frame >= _options.frames);
}

void GameApp::Present() {
    if (_options.headless || _render->LastFrameDrawn()) {
        _restFrames = 0;
        _platform->SwapBuffers();
        return;
    }
    // The frame would look the same as the one on screen: nothing to present.
    // A scripted run keeps its frames a frame period apart; otherwise, once
    // at rest a while, the loop sleeps until an event or the next rest tick.
    ++_restFrames;
    const double period = 1.0 / std::max(1, _engine->Settings().targetFrameRate);
    const bool resting = _options.frames <= 0 && _restFrames > kRestFrames;
    _platform->WaitForEvent(resting ? kRestTickSeconds : period);
}

int GameApp::Finish() {
    if (_finished) return 0;
    _finished = true;
    if (!_options.headless && _frame > 0) {
        const double seconds = _platform->NowSeconds() - _runStart;
        if (seconds > 0)
            Log::Info("Ran {0} frames in {1:.1f} s: {2:.1f} frames a second", _frame, seconds, _frame / seconds);
    }
    if (_recorder) _recorder->End(_steps);
    const bool shot = _options.screenshot.empty() || WriteScreenshot();
    _engine->Quit();
    if (!shot) return 1;
    // A bot that gave up has not played what it was asked to.
    return _bot && _bot->Stuck() ? 3 : 0;
}

int GameApp::Run() {
    while (Frame()) {
    }
    return Finish();
}

HeadlessPlatform* GameApp::Headless() const {
    // The cast holds because Start creates a HeadlessPlatform exactly when this option is set;
    // before Start the result is null.
    return _options.headless ? static_cast<HeadlessPlatform*>(_platform.get()) : nullptr;
}
