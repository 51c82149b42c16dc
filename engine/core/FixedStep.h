#pragma once
// Game time in fixed steps: a frame hands in the wall-clock time it took and
// is told how many steps of game time to run before it draws. Time left over
// carries to the next frame. A frame may run a little early (a quarter of a
// step), so frames that jitter around the step length run one step each
// rather than zero and two; a stall runs at most maxSteps and drops the rest,
// so a slow machine slows the game down instead of spiralling.
namespace engine {

class FixedStep {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    explicit FixedStep(double stepSeconds = kDefaultStep, int maxSteps = 4);

    // Adds `seconds` of wall-clock time (negative counts as 0) and returns
    // the number of steps due, 0 to maxSteps.
    int Advance(double seconds) { return Advance(seconds, _maxSteps); }
    // The same with another cap for this frame (one that waited on purpose).
    int Advance(double seconds, int maxSteps);
    // Forgets the time gathered (after a pause, the game does not catch up).
    void Reset() { _pending = 0; }

    double StepSeconds() const { return _step; }
    int MaxSteps() const { return _maxSteps; }
    // Wall-clock time gathered towards the next step; negative after an early one.
    double Pending() const { return _pending; }

private:
    double _step;
    int _maxSteps;
    double _pending = 0;
};

}  // namespace engine
