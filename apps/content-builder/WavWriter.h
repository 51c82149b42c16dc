#pragma once
// Writes 16-bit PCM RIFF/WAVE files: a "fmt " chunk and a "data" chunk, little endian.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/content-builder/PcmClip.h"

namespace content {

class WavWriter {
public:
    static std::vector<std::uint8_t> Encode(const PcmClip& clip);
    // False (and an error in the log) when the file can't be written or the
    // clip's format is unusable.
    static bool Write(const std::string& path, const PcmClip& clip);
};

}  // namespace content
