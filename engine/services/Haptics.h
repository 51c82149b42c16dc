#pragma once
// The haptics library as the game sees it: one light-impact pulse.
// The current implementation is process-wide; the desktop one is the default.
#include <memory>

namespace engine {

struct HapticOptions {
    bool ignoreSystemSetting = false;  // the library's default
};

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void ImpactLight(const HapticOptions& options = {}) = 0;

    static Haptics& Current();
    // Installs an implementation; nullptr goes back to the desktop one.
    static void SetCurrent(std::unique_ptr<Haptics> haptics);
};

}  // namespace engine
