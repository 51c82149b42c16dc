#pragma once
// Sounds made in the tests: WAV files of any common layout, clips in memory,
// a scratch folder, and the loudness of raw 16-bit PCM.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::test {

enum class WavSample { U8, S16, F32 };

struct WavLayout {
    WavSample sample;
    int channels;
    int rate;
};

// A 440 Hz sine at half amplitude.
std::vector<uint8_t> MakeWav(const WavLayout& layout, double seconds);
std::shared_ptr<AudioClip> MakeClip(double seconds, const std::string& name);

// Largest absolute sample of 16-bit native-endian PCM bytes, 0..32768.
int PeakOfPcm16(const std::string& bytes);

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path File(const std::string& name) const { return _path / name; }
    std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path _path;
};

}  // namespace engine::test
