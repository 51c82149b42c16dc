#include "engine/services/DesktopHaptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
std::unique_ptr<Haptics>& Installed() {
    static std::unique_ptr<Haptics> h = std::make_unique<DesktopHaptics>();
    return h;
}
}  // namespace

Haptics& Haptics::Current() { return *Installed(); }

void Haptics::SetCurrent(std::unique_ptr<Haptics> haptics) {
    // Null puts back a fresh desktop object with a zero count and no listener. The previous object
    // is destroyed, so references obtained from Current must not be kept across this call.
    Installed() = haptics ? std::move(haptics) : std::make_unique<DesktopHaptics>();
}

void DesktopHaptics::ImpactLight(const HapticOptions&) {
    ++_pulses;
    Log::Debug("haptic pulse: light impact");
    bool felt = false;
#ifdef __EMSCRIPTEN__
    // A phone's browser vibrates; one that cannot shakes the view as the desktop does.
    felt = EM_ASM_INT({ return navigator.vibrate && navigator.vibrate(20) ? 1 : 0; }) != 0;
#endif
    // What the player feels on a phone, the desktop shows: the view shakes.
    if (!felt)
        if (Camera* camera = Camera::Main()) camera->Shake();
    if (_listener) _listener();
}

}  // namespace engine
