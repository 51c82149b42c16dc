#pragma once
// The game as a library: the engine (window or headless, renderer, physics,
// sound, stores, scenes and UI), the start into the launch scene (or the
// demo), the frame loop and the quit, callable in-process by the executable,
// tests and benchmarks. Every way a run ends (the window, a signal, the frame
// limit, game code asking) quits the same way: OnQuit hooks, so the player
// record is saved, then the stores are written.
// Game time runs in fixed steps; all input reaches the game between steps,
// which is what a recording notes (--record) and a replay gives back at the
// same steps (--replay), in place of the window's own input and of a bot.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/game/CommandLine.h"
#include "engine/core/FixedStep.h"
#include "engine/core/Vec2.h"
#include "engine/platform/InputEvent.h"

namespace engine {
class Engine;
class Platform;
class RenderDevice;
class RenderWorld;
class PhysicsWorld;
class SceneManager;
class Stores;
class DataFolderLock;
class UiEvents;
class UiRenderer;
class UiOverlay;
class AudioDevice;
class HeadlessPlatform;
}  // namespace engine

class AutoplayBot;
class ReplayFile;
class ReplayRecorder;
class StageLines;
struct ReplayEntry;

class GameApp {
public:
    static constexpr const char* kLaunchScene = "Launch";

    explicit GameApp(CommandLine options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // False, logged, when the engine cannot start or the launch scene is missing.
    bool Start();
    // The exit code after a failed Start: 2 for a replay refused (another
    // version, malformed, a data folder that is not fresh), else 1.
    int StartFailureCode() const { return _startFailureCode; }
    // One frame: input, the bot, the engine's frame, presenting. False once
    // the run should end (quit asked for, frame limit reached).
    bool Frame();
    // Draws the frame as it stands and writes it as a PNG; false, logged,
    // when this run draws no pixels or the file cannot be written.
    bool SaveScreenshot(const std::string& path);
    // Writes the screenshot asked for and quits; returns the exit code.
    int Finish();
    // Frames until the run ends, then Finish.
    int Run();

    engine::Engine& Engine() { return *_engine; }
    // Scripted input for headless runs; null with a window.
    engine::HeadlessPlatform* Headless() const;
    AutoplayBot* Bot() const { return _bot.get(); }
    // The stage lines of a run with a bot, a recording or a replay; else null.
    const ::StageLines* StageLines() const { return _stageLines.get(); }
    long FramesRun() const { return _frame; }
    // Fixed steps of game time run so far.
    long StepsRun() const { return _steps; }
    // The data folder the run uses (a replay's fresh one).
    const std::filesystem::path& DataPath() const { return _dataFolder; }
    bool Paused() const { return _paused; }
    // The frame as it stands, drawn now: RGBA rows, bottom row first. False
    // when this run draws no pixels.
    bool Capture(int& width, int& height, std::vector<std::uint8_t>& rgba);
    // Called with pointer presses that no UI element caught (3D clicks).
    void SetWorldClickHandler(std::function<void(engine::Vec2)> handler) { _worldClick = std::move(handler); }

private:
    // False, logged, when the screenshot asked for could not be written.
    bool WriteScreenshot();
    void SetPaused(bool paused);
    // Takes the data folder for this run; false, logged, when the run must not go on.
    bool TakeDataFolder();
    // Loads the replay, takes its start and makes its fresh data folder.
    bool StartReplay();
    bool StartRecording(unsigned long long seed, std::vector<std::pair<std::string, std::string>> records);
    // Resizes and focus changes, as they reach the game (recorded).
    void WindowEvent(const engine::InputEvent& e);
    // Pointer and key input for the next step (recorded).
    void TakeInput(const engine::InputEvent& e);
    void Record(const ReplayEntry& entry);
    // Applies the replay's entries for the next step; false once it is over.
    bool ReplayUpToNextStep();
    // One fixed step of game time with the input taken since the last.
    void RunStep();
    // After a frame: presents it if it was drawn; else waits (see Present).
    void Present();
    static constexpr double kRateLogSeconds = 10.0;
    // A window at rest runs its frames this often (timers, a service's
    // answer), once it has been at rest for kRestFrames frames; any event
    // wakes it at once.
    static constexpr double kRestTickSeconds = 0.1;
    static constexpr long kRestFrames = 30;
    // A window in the background only waits for the event that brings it back.
    static constexpr double kPausedWaitSeconds = 0.25;

    long _frame = 0;
    long _steps = 0;
    int _startFailureCode = 1;
    bool _lockstep = false;
    engine::FixedStep _fixedStep;
    std::vector<engine::InputEvent> _stepEvents;
    std::unique_ptr<::StageLines> _stageLines;
    std::unique_ptr<ReplayFile> _replay;
    size_t _replayNext = 0;
    std::unique_ptr<ReplayRecorder> _recorder;
    bool _paused = false;
    bool _finished = false;
    double _last = 0, _rateWindowStart = 0, _runStart = 0;
    long _rateWindowFrames = 0;
    long _restFrames = 0;  // frames in a row that looked the same as the last
    std::vector<engine::InputEvent> _events;
    std::unique_ptr<AutoplayBot> _bot;
    CommandLine _options;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::Platform> _platform;
    std::unique_ptr<engine::RenderDevice> _device;
    std::unique_ptr<engine::RenderWorld> _render;
    std::unique_ptr<engine::PhysicsWorld> _physics;
    std::unique_ptr<engine::SceneManager> _scenes;
    std::unique_ptr<engine::Stores> _stores;
    std::filesystem::path _dataFolder;
    std::unique_ptr<engine::DataFolderLock> _dataLock;
    // Why progress will not be saved this run (empty when it will be).
    std::string _notSavedReason;
    std::unique_ptr<engine::UiEvents> _ui;
    std::unique_ptr<engine::UiRenderer> _uiRenderer;
    std::unique_ptr<engine::UiOverlay> _uiOverlay;
    std::shared_ptr<engine::AudioDevice> _audio;
    std::function<void(engine::Vec2)> _worldClick;
};
