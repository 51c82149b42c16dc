#include "engine/platform/FramePacer.h"

#include <utility>

namespace engine {

FramePacer::FramePacer(Clock now, Sleep sleep) : _now(std::move(now)), _sleep(std::move(sleep)) {}

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
    const int rate = framesPerSecond > 0 ? framesPerSecond : 0;
    if (rate == _rate) return;
    _rate = rate;
    _anchored = false;
}

void FramePacer::FrameDone() {
    if (_rate <= 0) return;
    const double period = 1.0 / _rate;
    const double now = _now();
    // A frame that ran more than a period late (a hitch, a load) starts a new
    // schedule instead of racing to catch up.
    if (!_anchored || now - _deadline > period) {
        _deadline = now + period;
        _anchored = true;
        return;
    }
    const double slack = _vsync ? period * 0.25 : 0.0;
    if (_deadline - now > slack) _sleep(_deadline - now);
    _deadline += period;
}

}  // namespace engine
