#pragma once
// Holds a window's frames to a target rate: after each presented frame it
// waits out what is left of the frame's period. Deadlines advance by whole
// periods so sleep overshoot evens out, and setting the same rate again keeps
// them (the loop sets it every frame).
#include <functional>

namespace engine {

class FramePacer {
public:
    using Clock = std::function<double()>;        // monotonic seconds
    using Sleep = std::function<void(double)>;    // sleeps about that many seconds

    FramePacer(Clock now, Sleep sleep);

    // 0 or less: unpaced. A new rate starts a fresh deadline; the same rate keeps it.
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return _rate; }
    // With vsync the swap already waited for the display; small leftovers are not slept.
    void SetVsyncActive(bool active) { _vsync = active; }
    // Call right after presenting a frame.
    void FrameDone();

private:
    Clock _now;
    Sleep _sleep;
    int _rate = 0;
    bool _vsync = false;
    double _deadline = 0.0;
    bool _anchored = false;
};

}  // namespace engine
