#pragma once
// Writes RIFF/WAVE files, little endian: 16-bit PCM ("fmt " and "data"
// chunks), or mono IMA ADPCM (4 bits a sample, with a "fact" chunk) for long
// sounds that must stay small.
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

    // Mono only; `blockAlign` bytes a block, each starting from an exact
    // sample. Empty for a clip it can't encode.
    static std::vector<std::uint8_t> EncodeImaAdpcm(const PcmClip& clip, int blockAlign);
    static int ImaSamplesPerBlock(int blockAlign) { return 2 * (blockAlign - 4) + 1; }
    static bool WriteImaAdpcm(const std::string& path, const PcmClip& clip, int blockAlign);
};

}  // namespace content
