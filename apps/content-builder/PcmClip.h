#pragma once
// Signed 16-bit PCM samples, channels interleaved.
#include <cstdint>
#include <vector>

namespace content {

struct PcmClip {
    // What the tools read and write: up to 7.1 surround.
    static constexpr int kMaxChannels = 8;

    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double DurationSeconds() const {
        return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0;
    }
};

}  // namespace content
