#include "engine/core/FixedStep.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// How early a step may run, as a share of the step.
constexpr double kEarly = 0.25;
}  // namespace

FixedStep::FixedStep(double stepSeconds, int maxSteps)
    : _step(stepSeconds > 0 ? stepSeconds : kDefaultStep), _maxSteps(std::max(1, maxSteps)) {}

int FixedStep::Advance(double seconds, int maxSteps) {
    if (!(seconds > 0)) seconds = 0;  // NaN too
    maxSteps = std::max(1, maxSteps);
    _pending += seconds;
    const double due = std::floor((_pending + kEarly * _step) / _step);
    if (due > maxSteps) {
        // A stall: run the cap and keep only what lies towards the next step.
        _pending = std::fmod(_pending, _step);
        if (_pending > (1 - kEarly) * _step) _pending -= _step;
        return maxSteps;
    }
    const int steps = static_cast<int>(due);
    _pending -= steps * _step;
    return steps;
}

}  // namespace engine
