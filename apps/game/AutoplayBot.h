#pragma once
// The autoplay bot: plays the real game scene through the real input path.
// It drags on the aiming control like a player, aiming at a voxel of the
// loaded ball's colour by inverting the drag-to-force mapping and the
// ballistic path (the target's spin included), clicks the buttons of the
// end-of-stage screens by a seeded choice, and writes one line per finished
// stage attempt:
//     stage <1-based number> <won|lost> shots <n> score <n> money <n>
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

namespace engine {
class SceneObject;
}

class AutoplayBot {
public:
    struct Options {
        int stages = 0;  // 0: play on until the window closes
        unsigned long long seed = 1;
        // Seconds of game time between a reload and the next drag (a player's pause).
        float thinkSeconds = 0.25f;
        std::FILE* out = stdout;  // null: lines are only kept
    };

    explicit AutoplayBot(Options options);

    // Appends this frame's pointer events; called once per frame before the
    // events reach the UI.
    void Frame(std::vector<engine::InputEvent>& events);

    const std::vector<std::string>& Lines() const { return _lines; }
    int Wins() const { return _wins; }
    int Losses() const { return _losses; }
    // True once the stage limit is reached and the next stage is loaded.
    bool Done() const { return _done; }

    // Where a release must happen for the ball at `start` to reach `target`
    // `flightSeconds`-free: the forward speed is fixed, so the flight time is
    // the forward distance over it. False when the target is not ahead.
    static bool AimPixels(const engine::Vec3& start, const engine::Vec3& target, const engine::Vec3& gravity,
                          engine::Vec2 screen, engine::Vec2& pixels, engine::Vec3& fireVector, float& flightSeconds);

private:
    enum class Drag { None, Pressed, Moved };

    void Subscribe();
    void PlayShot(std::vector<engine::InputEvent>& events);
    void HandleEnding(std::vector<engine::InputEvent>& events);
    bool PlanShot(engine::Vec2& pixels);
    // A seeded pick among the interactable buttons under `screen`, leaving out
    // those whose name holds `avoid` while there are others.
    bool ClickButtonUnder(engine::SceneObject* screen, std::vector<engine::InputEvent>& events,
                          const char* avoid = nullptr);
    void Print(bool won, int stage, int shots, int score, int money);

    Options _options;
    std::mt19937_64 _rng;
    std::vector<std::string> _lines;
    int _wins = 0, _losses = 0;
    bool _subscribed = false;
    bool _done = false;

    Drag _drag = Drag::None;
    engine::Vec2 _dragPoint;
    double _readySince = -1;
    int _shots = 0;
    int _lastCount = -1;
    int _lastStatus = -1;
    bool _wonFlag = false;
    // A defeat waits for the player's choice: a rescue keeps the attempt
    // going, a restart ends it with a "lost" line.
    bool _defeatPending = false;
    int _pendingStage = 0, _pendingShots = 0, _pendingScore = 0, _pendingMoney = 0;
    double _endingSince = -1;
    double _lastClick = -1;
    bool _stageLoadedSinceLastLine = true;
};
