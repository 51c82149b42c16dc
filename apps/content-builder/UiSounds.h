#pragma once
// The game screens' sounds, synthesised so they can be rebuilt: the
// confetti's party-popper burst with a bright rising chime.
#include <filesystem>

#include "apps/content-builder/PcmClip.h"

namespace content {

class UiSounds {
public:
    static PcmClip Confetti();
    // Writes Audios/confetti.wav; false when it could not be written.
    static bool WriteAll(const std::filesystem::path& assets);
};

}  // namespace content
