#include "engine/services/DesktopHaptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<Haptics>& Installed() {
    static std::unique_ptr<Haptics> h = std::make_unique<DesktopHaptics>();
    return h;
}
}  // namespace

Haptics& Haptics::Current() { return *Installed(); }

void Haptics::SetCurrent(std::unique_ptr<Haptics> haptics) {
    Installed() = haptics ? std::move(haptics) : std::make_unique<DesktopHaptics>();
}

void DesktopHaptics::ImpactLight(const HapticOptions&) {
    ++_pulses;
    Log::Debug("haptic pulse: light impact");
#ifdef __EMSCRIPTEN__
    // A phone's browser vibrates where it can; elsewhere this does nothing.
    EM_ASM({ if (navigator.vibrate) navigator.vibrate(20); });
#endif
    if (_listener) _listener();
}

}  // namespace engine
