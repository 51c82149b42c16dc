// The music loop as the game plays it: the committed file is the
// generator's output byte for byte, the game's decoder gives back the whole
// loop (at least 30 s) close to what was synthesised, and the loop point is
// as smooth as the music around it.
#include "apps/content-builder/MusicSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "apps/content-builder/WavWriter.h"
#include "engine/audio/AudioClip.h"

namespace content {
namespace {

std::filesystem::path MusicFile() {
    const char* assets = std::getenv("VC_ASSETS_DIR");
    return assets ? std::filesystem::path(assets) / "Audios" / "music.wav" : std::filesystem::path();
}

// One channel of the game's decoded clip, as floats of full scale.
std::vector<double> Left(const engine::AudioClip& clip) {
    std::vector<double> out;
    const auto s = clip.Samples();
    for (size_t i = 0; i < s.size(); i += engine::AudioClip::kChannels) out.push_back(s[i] / 32768.0);
    return out;
}

TEST(MusicSynth, CommittedLoopIsTheGeneratorsOutput) {
    const std::filesystem::path path = MusicFile();
    if (path.empty()) GTEST_SKIP() << "VC_ASSETS_DIR is not set";
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(stored.empty()) << path;
    EXPECT_TRUE(stored == WavWriter::EncodeImaAdpcm(MusicSynth::Make(), MusicSynth::kBlockAlign))
        << "rebuild it with content-sounds";
    // Compact enough for a download: 4 bits a sample at 22.05 kHz.
    EXPECT_LT(stored.size(), 400u * 1024u);
}

TEST(MusicSynth, TheGameDecodesTheWholeLoopFaithfully) {
    const std::filesystem::path path = MusicFile();
    if (path.empty()) GTEST_SKIP() << "VC_ASSETS_DIR is not set";
    const auto clip = engine::AudioClip::FromFile(path.string());
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->LengthSeconds(), 30.0);
    // Exactly the loop: no padding of the last block, nothing cut.
    EXPECT_EQ(clip->SampleCount(), static_cast<int64_t>(MusicSynth::LoopFrames() * 2));
    // Every second sample of the game's 44.1 kHz clip against the synthesised 22.05 kHz one.
    const PcmClip made = MusicSynth::Make();
    const std::vector<double> heard = Left(*clip);
    double signal = 0.0, noise = 0.0;
    for (size_t i = 0; i < made.samples.size(); ++i) {
        const double want = made.samples[i] / 32768.0;
        signal += want * want;
        noise += std::pow(heard[2 * i] - want, 2);
    }
    EXPECT_GT(10.0 * std::log10(signal / noise), 20.0) << "signal to noise in dB";
}

// Heard in the game, the end of the loop running into its start is the song
// going on: the decoded clip around the loop point matches the song played
// twice through, as closely as anywhere else (no cut tails, no click).
TEST(MusicSynth, TheLoopPointSoundsLikeTheSongGoingOn) {
    const std::filesystem::path path = MusicFile();
    if (path.empty()) GTEST_SKIP() << "VC_ASSETS_DIR is not set";
    const auto clip = engine::AudioClip::FromFile(path.string());
    ASSERT_NE(clip, nullptr);
    const std::vector<double> heard = Left(*clip);
    const std::vector<float> once = MusicSynth::Render();
    const std::vector<float> twice = MusicSynth::Render(MusicSynth::kDefaultSeed, 2);
    float largest = 0.0f;
    for (float v : once) largest = std::max(largest, std::abs(v));
    const double gain = MusicSynth::kPeak * 32767.0 / largest / 32768.0;
    const size_t n = once.size(), half = MusicSynth::kSampleRate / 100;  // 10 ms each side
    double signal = 0.0, noise = 0.0;
    for (size_t k = 0; k < 2 * half; ++k) {
        const size_t at = n - half + k;  // in the song played twice
        const double want = twice[at] * gain;
        signal += want * want;
        noise += std::pow(heard[2 * (at % n)] - want, 2);
    }
    EXPECT_GT(10.0 * std::log10(signal / noise), 20.0) << "signal to noise across the loop point, in dB";
}

TEST(MusicSynth, SameSeedSameLoop) {
    EXPECT_EQ(MusicSynth::Make().samples, MusicSynth::Make().samples);
    EXPECT_NE(MusicSynth::Make(1).samples, MusicSynth::Make().samples);
    EXPECT_EQ(MusicSynth::LoopFrames() % static_cast<size_t>(WavWriter::ImaSamplesPerBlock(MusicSynth::kBlockAlign)), 0u);
}

}  // namespace
}  // namespace content
