/*
 * Counts the particles due as playback time passes. Start rewinds the clock and sets it running;
 * until then Advance returns 0. Advance walks the elapsed time cycle by cycle, adding bursts
 * passed and whole particles owed by the rate.
 */
#include "engine/render/EmissionClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Shorter cycles would only spin the wrap-around loop.
constexpr float kMinDuration = 0.01f;
// A huge frame on a short looping cycle catches up this many cycles at most.
constexpr int kMaxCyclesPerAdvance = 64;
constexpr int kMaxDue = 1 << 20;
}  // namespace

void EmissionClock::Start() {
    _time = 0;
    _rateCarry = 0;
    _running = true;
    _atCycleStart = true;
}

int EmissionClock::Advance(float seconds, const EmissionSettings& settings) {
    if (!_running) return 0;
    const float duration = std::max(settings.duration, kMinDuration);
    const float rate = std::max(settings.ratePerSecond, 0.0f);
    float remaining = std::max(seconds, 0.0f);
    long due = 0;
    for (int cycle = 0; cycle < kMaxCyclesPerAdvance; ++cycle) {
        const float from = _time;
        const float to = std::min(from + remaining, duration);
        for (const EmissionBurst& b : settings.bursts) {
            // A burst exactly at `from` counts only at the start of a cycle; later on, the advance
            // that ended there has already counted it as its `to`.
            const bool reached = _atCycleStart ? b.time >= from : b.time > from;
            if (reached && b.time <= to) due += std::max(b.count, 0);
        }
        // Rate 10 over 0.25 s adds 2.5: 2 are due now and 0.5 waits for the next step, so short
        // frames lose nothing.
        _rateCarry += rate * (to - from);
        const float whole = std::floor(_rateCarry);
        due += static_cast<long>(whole);
        _rateCarry -= whole;
        _atCycleStart = false;
        remaining -= to - from;
        if (to < duration) {
            _time = to;
            break;
        }
        if (!settings.looping) {
            _time = duration;
            _running = false;
            break;
        }
        _time = 0;
        _atCycleStart = true;
        if (remaining <= 0) break;
        if (due > kMaxDue) break;
    }
    return static_cast<int>(std::min<long>(due, kMaxDue));
}

}  // namespace engine
