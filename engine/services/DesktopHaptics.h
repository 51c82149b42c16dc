#pragma once
// A desktop has no vibration motor: a pulse shakes the main camera's view
// slightly instead; pulses are also counted, logged at debug level and
// handed to an optional listener.
#include <functional>

#include "engine/services/Haptics.h"

namespace engine {

class DesktopHaptics : public Haptics {
public:
    void ImpactLight(const HapticOptions& options = {}) override;
    int PulseCount() const { return _pulses; }
    void SetListener(std::function<void()> listener) { _listener = std::move(listener); }

private:
    int _pulses = 0;
    std::function<void()> _listener;
};

}  // namespace engine
