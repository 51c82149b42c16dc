#pragma once
// The autoplay bot: plays the real game scene through the real input path.
// It drags on the aiming control like a player, aiming at a voxel of the
// loaded ball's colour by inverting the drag-to-force mapping and the
// ballistic path (the target's spin included), clicks the buttons of the
// end-of-stage screens by a seeded choice, and writes one line per finished
// stage attempt:
//     stage <1-based number> <won|lost> shots <n> score <n> money <n>
// Now and then, by a seeded choice drawn once at the start of a stage
// attempt (before its first shot), it clicks the item button to fire a
// rainbow ball, or opens the stage list and picks another reached stage.
// With a stage limit it asks the loop to quit once that many attempts are
// done and the next stage has been loaded (so a later run continues there).
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/platform/InputEvent.h"
#include "apps/game/StageLines.h"
#include "engine/ui/UiRect.h"

namespace engine {
class SceneObject;
}
class Joystick;

class AutoplayBot {
public:
    struct Options {
        int stages = 0;  // 0: play on until the window closes
        unsigned long long seed = 1;
        // Seconds of game time between a reload and the next drag (a player's pause).
        float thinkSeconds = 0.25f;
        std::FILE* out = stdout;  // where it says it gave up; null: only the log
        // Chances, per stage attempt, of the item button and the stage list.
        // Small, so a run with a stage limit still moves on.
        double itemChance = 0.15;
        double stageListChance = 0.04;
        // Told when the bot acts as an end screen's buttons would (see
        // ActAsEndingButtons), so a recording can do the same.
        std::function<void(bool won)> onEndingShortcut;
        // Standard deviation of a Gaussian offset of each release point, in
        // pixels of a 540x960 window (scaled with the window): a player's
        // unsteady hand. Above 0 the pause before each drag also varies, up
        // to kPauseSpread more. 0 aims exactly, after thinkSeconds each time.
        float aimError = 0;
        // Seconds of game time without progress (a shot, a stage ending or
        // loading, the game's state moving on) after which the bot gives up.
        double stuckSeconds = 60;
    };

    // `lines` watches the game after every step and outlives the bot.
    AutoplayBot(Options options, const StageLines& lines);
    static constexpr double kPauseSpread = 1.5;

    // Appends this frame's pointer events; called once per frame before the
    // events reach the UI.
    void Frame(std::vector<engine::InputEvent>& events);

    const std::vector<std::string>& Lines() const { return _stageLines.Lines(); }
    int Wins() const { return _stageLines.Wins(); }
    int Losses() const { return _stageLines.Losses(); }
    // True once the stage limit is reached and the next stage is loaded.
    bool Done() const { return _done; }
    // True once it gave up for want of progress; the run then quits and fails.
    bool Stuck() const { return _stuck; }
    // What it waits for this frame, as the stuck message names it.
    const std::string& WaitingFor() const { return _waitingFor; }

    // What the end screens' buttons do, for a stage's end with no screen
    // that takes a click: on a win, claim the reward and load the next
    // stage; on a defeat, buy 3 balls for 100 money, else restart.
    static void ActAsEndingButtons(bool won);

    // Where a release must happen for the ball at `start` to reach `target`
    // `flightSeconds`-free: the forward speed is fixed, so the flight time is
    // the forward distance over it. False when the target is not ahead.
    // `column` is the aiming control's play column in window pixels.
    static bool AimPixels(const engine::Vec3& start, const engine::Vec3& target, const engine::Vec3& gravity,
                          const engine::UiRect& column, engine::Vec2& pixels, engine::Vec3& fireVector,
                          float& flightSeconds);

private:
    enum class Drag { None, Pressed, Moved };

    void Subscribe();
    void FrameInner(std::vector<engine::InputEvent>& events);
    // The aiming control while it shows (active and enabled), or none. Kept
    // between frames: looking it up walks every object of the scene.
    Joystick* ShownStick();
    void PlayShot(std::vector<engine::InputEvent>& events);
    void HandleEnding(std::vector<engine::InputEvent>& events);
    bool PlanShot(engine::Vec2& pixels);
    // The release point as an unsteady hand lets go of it.
    engine::Vec2 Unsteady(engine::Vec2 pixels);
    // Seconds from a loaded ball to the next drag: a person's pause, which
    // varies from shot to shot when the hand is unsteady too.
    double Pause();
    // A seeded pick among the interactable buttons under `screen`, leaving out
    // those whose name holds `avoid` while there are others.
    bool ClickButtonUnder(engine::SceneObject* screen, std::vector<engine::InputEvent>& events,
                          const char* avoid = nullptr);
    // The choice at an attempt's start; true while it drives this frame's input.
    bool AttemptChoice(std::vector<engine::InputEvent>& events);
    void Click(const engine::SceneObject& button, std::vector<engine::InputEvent>& events);
    // Answers an open service dialog (consent, privacy, review, a notice)
    // with one of its choices, wherever they sit; true while one is open.
    bool AnswerDialog(std::vector<engine::InputEvent>& events);
    // Gives up once no progress came for stuckSeconds.
    void CheckProgress();

    Options _options;
    const StageLines& _stageLines;
    std::mt19937_64 _rng;
    // Its own stream, so the shots of a seed stay as they were until a choice fires.
    std::mt19937_64 _choiceRng;
    // And one for the hand, so an aim error leaves the other choices as they were.
    std::mt19937_64 _handRng;
    // And one for the pauses, which then fall at other moments of the spin.
    std::mt19937_64 _pauseRng;
    bool _subscribed = false;
    bool _done = false;
    bool _stuck = false;
    std::string _waitingFor;
    double _progressAt = -1;  // game time of the last progress; -1: none yet
    int _progressShots = -1, _progressLines = -1, _progressStatus = -2, _progressStage = -1;

    Drag _drag = Drag::None;
    engine::Vec2 _dragPoint;
    double _readySince = -1;
    double _pause = 0;  // this shot's pause, drawn when the ball is ready
    int _lastStatus = -1;
    double _endingSince = -1;
    double _lastClick = -1;
    enum class Menu { None, ListOpening, ListPicked };
    Menu _menu = Menu::None;
    bool _attemptStart = true;  // the choice for this attempt is still to draw
    double _menuSince = -1;
    enum class Choice { Undrawn, Play, Item, List };
    Choice _choice = Choice::Undrawn;
    engine::Ref<Joystick> _stick;
};
