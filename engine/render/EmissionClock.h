#pragma once
// The playback clock of a particle system: runs through one cycle of
// `duration` seconds (again and again when looping) and says how many
// particles are due, from the steady rate and from the bursts the clock
// passed. A burst at time 0 fires on the first advance after Start.
#include <span>

namespace engine {

struct EmissionBurst {
    float time = 0;
    int count = 0;
};

struct EmissionSettings {
    float duration = 1;
    bool looping = false;
    float ratePerSecond = 0;
    std::span<const EmissionBurst> bursts;
};

class EmissionClock {
public:
    void Start();
    void Stop() { _running = false; }
    bool Running() const { return _running; }
    // Seconds into the current cycle.
    float Time() const { return _time; }

    // Moves the clock on; returns the particles due in that time. A one-shot
    // clock stops at the end of its cycle.
    int Advance(float seconds, const EmissionSettings& settings);

private:
    float _time = 0;
    float _rateCarry = 0;  // fractions of a particle owed by the rate
    bool _running = false;
    bool _atCycleStart = false;
};

}  // namespace engine
