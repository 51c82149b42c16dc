/*
 * Generates sine tones, either as the bytes of a WAV file or as stereo clips in memory, measures
 * the peak of raw PCM, and gives tests a scratch folder that goes away with its object. Both kinds
 * of tone come from the same sine function. The WAV bytes are built by small append helpers,
 * samples first, because the header needs the size of the data.
 */
#include "TestSounds.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

namespace engine::test {

namespace {

void Put(std::vector<uint8_t>& out, const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}
// Lowest byte first, as RIFF wants, whatever the host's byte order: 0x12345678 goes out as 78 56
// 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The leading doubles keep the whole product in floating point, so a large frame number can't
// overflow an int.
double Sine(int frame, int rate) { return 0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * frame / rate); }

}  // namespace

std::vector<uint8_t> MakeWav(const WavLayout& layout, double seconds) {
    int frames = static_cast<int>(std::lround(seconds * layout.rate));
    uint16_t bytesPerSample = layout.sample == WavSample::U8 ? 1 : layout.sample == WavSample::S16 ? 2 : 4;
    // In a WAV header, format 3 means IEEE float samples and 1 integer PCM.
    uint16_t formatTag = layout.sample == WavSample::F32 ? 3 : 1;
    std::vector<uint8_t> data;
    for (int f = 0; f < frames; ++f) {
        double s = Sine(f, layout.rate);
        for (int c = 0; c < layout.channels; ++c) {
            switch (layout.sample) {
                // 8-bit WAV samples are unsigned with silence at 128, so this tone runs from about
                // 64 to 192.
                case WavSample::U8: data.push_back(static_cast<uint8_t>(std::lround(128 + 127 * s))); break;
                // Going through int16_t keeps the two's complement bits of negative samples: -1 is
                // stored as 0xFFFF.
                case WavSample::S16: Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(32767 * s)))); break;
                case WavSample::F32: {
                    float v = static_cast<float>(s);
                    uint32_t bits;
                    // Copies the float's bit pattern; reading it through a cast pointer would
                    // break the aliasing rules.
                    std::memcpy(&bits, &v, 4);
                    Put32(data, bits);
                    break;
                }
            }
        }
    }
    std::vector<uint8_t> out;
    Put(out, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: of the 44 header bytes 36 remain, plus the
    // data.
    Put32(out, static_cast<uint32_t>(36 + data.size()));
    Put(out, "WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, formatTag);
    Put16(out, static_cast<uint16_t>(layout.channels));
    Put32(out, static_cast<uint32_t>(layout.rate));
    // Bytes per second, bytes per frame and bits per sample must agree: 16-bit stereo at 44100 Hz
    // gives 176400, 4 and 16.
    Put32(out, static_cast<uint32_t>(layout.rate * layout.channels * bytesPerSample));
    Put16(out, static_cast<uint16_t>(layout.channels * bytesPerSample));
    Put16(out, static_cast<uint16_t>(8 * bytesPerSample));
    Put(out, "data", 4);
    Put32(out, static_cast<uint32_t>(data.size()));
    Put(out, data.data(), data.size());
    return out;
}

std::shared_ptr<AudioClip> MakeClip(double seconds, const std::string& name) {
    int frames = static_cast<int>(std::lround(seconds * AudioClip::kSampleRate));
    std::vector<int16_t> samples;
    for (int f = 0; f < frames; ++f) {
        auto v = static_cast<int16_t>(std::lround(32767 * Sine(f, AudioClip::kSampleRate)));
        // Pushed twice, for left and right, as the clip's samples are interleaved stereo.
        samples.push_back(v);
        samples.push_back(v);
    }
    return AudioClip::FromSamples(std::move(samples), name);
}

int PeakOfPcm16(const std::string& bytes) {
    int peak = 0;
    // Comparing i + 1 skips an odd last byte and makes empty input give 0.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, bytes.data() + i, 2);
        // Widened to int first, so -32768 gives 32768, which a 16-bit value can't hold.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

ScratchFolder::ScratchFolder() {
    // The process id keeps test programs running side by side apart, and the counter keeps folders
    // within one process apart.
    static int counter = 0;
    _path = std::filesystem::temp_directory_path() /
            ("vc-audio-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(_path);
}

ScratchFolder::~ScratchFolder() {
    // With an error code remove_all reports failures without throwing, which in a destructor would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::filesystem::path ScratchFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::filesystem::path p = File(name);
    // The temporary stream closes at the end of this statement, so the file is written out before
    // its path is returned.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string ScratchFolder::Read(const std::string& name) const {
    // A file that can't be opened reads as an empty string, so callers should check the size.
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace engine::test
