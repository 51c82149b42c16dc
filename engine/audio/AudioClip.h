#pragma once
// A decoded sound, held as 16-bit stereo PCM at the mixing rate so that it
// can be loaded with no audio device open (tests, headless runs) and handed
// to any device unchanged when played.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    static constexpr const char* kAssetTypeName = "AudioClip";
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    // What a clip file may ask for: about six minutes of samples in the mixing
    // format, at rates sound is recorded at. A file that declares more is refused
    // before anything is allocated for it.
    static constexpr size_t kMaxClipBytes = 64u * 1024u * 1024u;
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 768000;

    // WAV is decoded by SDL itself; other formats (OGG) need SDL_mixer and
    // so an open audio device. A missing or undecodable file logs an error
    // naming the path and gives nullptr.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path);
    // The same from a file's bytes; `name` appears in the log and in Name().
    static std::shared_ptr<AudioClip> FromMemory(std::span<const uint8_t> bytes, const std::string& name);
    // Interleaved stereo samples at kSampleRate, e.g. a sound made in code.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> interleavedStereo, const std::string& name);

    const std::string& Name() const { return _name; }
    // Sample frames (one sample per channel) at kSampleRate.
    int64_t SampleCount() const { return static_cast<int64_t>(_samples.size()) / kChannels; }
    double LengthSeconds() const { return static_cast<double>(SampleCount()) / kSampleRate; }
    std::span<const int16_t> Samples() const { return _samples; }

private:
    AudioClip(std::vector<int16_t> samples, std::string name);

    std::vector<int16_t> _samples;
    std::string _name;
};

}  // namespace engine
