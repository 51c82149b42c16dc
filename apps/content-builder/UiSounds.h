#pragma once
// The game screens' sounds, synthesised so they can be rebuilt: the
// confetti's party-popper burst with a bright rising chime, and the soft
// click every button makes when pressed.
#include <filesystem>

#include "apps/content-builder/PcmClip.h"

namespace content {

class UiSounds {
public:
    static PcmClip Confetti();
    // A short, soft tick: a damped wooden tone under a faint noise transient,
    // about 50 ms, quiet enough to sit under every other sound.
    static PcmClip Click();
    // Writes Audios/confetti.wav and Audios/click.wav; false when one could
    // not be written.
    static bool WriteAll(const std::filesystem::path& assets);
};

}  // namespace content
