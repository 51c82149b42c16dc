#pragma once
// Reads 16-bit PCM RIFF/WAVE files, skipping chunks it doesn't use.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "apps/content-builder/PcmClip.h"

namespace content {

class WavReader {
public:
    // Nothing (and an error in the log naming the fault) for a file that is
    // not 16-bit PCM WAVE or is cut short.
    static std::optional<PcmClip> Decode(std::span<const std::uint8_t> bytes);
    static std::optional<PcmClip> Read(const std::string& path);
};

}  // namespace content
