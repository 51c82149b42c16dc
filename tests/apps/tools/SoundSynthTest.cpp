/*
 * Runs each game sound through the synthesiser and checks its length, level, edges, repeatability
 * and match with the stored WAV. Each SoundCase row names a sound, its file stem and its expected
 * seconds, and the parametrised suite runs its whole set of tests on every row. Measure turns a
 * clip into the peak and RMS that the loudness test compares. The stored-file test needs
 * VC_ASSETS_DIR in the environment and is skipped without it. The plain tests at the end cover
 * relative durations and the scaling of floats to 16 bits.
 */
#include "apps/content-builder/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "apps/content-builder/WavReader.h"

namespace content {
namespace {

struct Level {
    int peak = 0;
    double rms = 0.0;  // of full scale
};

// An empty clip leaves both values at 0, as the guard avoids dividing by zero. Peak stays in raw
// sample units while RMS is a fraction of full scale.
Level Measure(const PcmClip& clip) {
    Level level;
    double sum = 0.0;
    for (std::int16_t s : clip.samples) {
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        level.peak = std::max(level.peak, std::abs(static_cast<int>(s)));
        sum += static_cast<double>(s) * s;
    }
    if (!clip.samples.empty()) level.rms = std::sqrt(sum / clip.samples.size()) / 32768.0;
    return level;
}

struct SoundCase {
    GameSound sound;
    const char* stem;
    double seconds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in SoundCase's namespace;
// failures then show the stem instead of raw bytes.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.stem; }

class SoundSynthSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundSynthSound, IsMonoAtTheRightLength) {
    const PcmClip clip = SoundSynth::Make(GetParam().sound);
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_EQ(clip.channels, 1);
    // Rounded, not truncated: a product such as 0.35 * 44100 may land just below 15435 in floating
    // point.
    EXPECT_EQ(clip.FrameCount(), static_cast<std::size_t>(std::lround(GetParam().seconds * 44100)));
    EXPECT_EQ(SoundSynth::FileStem(GetParam().sound), GetParam().stem);
}

TEST_P(SoundSynthSound, IsLoudButNeverClipped) {
    const Level level = Measure(SoundSynth::Make(GetParam().sound));
    EXPECT_LT(level.peak, 32767);
    EXPECT_NEAR(level.peak, std::lround(SoundSynth::kPeak * 32767.0f), 1);
    EXPECT_GT(level.rms, 0.03) << "too quiet to hear over the music";
}

TEST_P(SoundSynthSound, StartsAndEndsWithoutAClick) {
    const PcmClip clip = SoundSynth::Make(GetParam().sound);
    EXPECT_EQ(clip.samples.back(), 0);
    // The attack is short but not a step from silence to full scale.
    EXPECT_LT(std::abs(static_cast<int>(clip.samples.front())), 8000);
}

TEST_P(SoundSynthSound, SameSeedSameSamples) {
    EXPECT_EQ(SoundSynth::Make(GetParam().sound).samples, SoundSynth::Make(GetParam().sound).samples);
    // A different seed must change the samples, which shows that the seed really reaches the
    // synthesis.
    EXPECT_NE(SoundSynth::Make(GetParam().sound, 1).samples, SoundSynth::Make(GetParam().sound).samples);
}

// The committed assets are this generator's output; a change to the synthesis
// must come with regenerated files (content-sounds).
TEST_P(SoundSynthSound, CommittedAssetIsTheGeneratorsOutput) {
    const char* assets = std::getenv("VC_ASSETS_DIR");
    if (assets == nullptr) GTEST_SKIP() << "VC_ASSETS_DIR is not set";
    const std::filesystem::path path = std::filesystem::path(assets) / "Audios" / (std::string(GetParam().stem) + ".wav");
    const std::optional<PcmClip> stored = WavReader::Read(path.string());
    ASSERT_TRUE(stored.has_value()) << path;
    EXPECT_EQ(stored->sampleRate, 44100);
    EXPECT_EQ(stored->channels, 1);
    // Compares decoded samples exactly, with no tolerance, so a change of even one step in one
    // sample fails.
    EXPECT_EQ(stored->samples, SoundSynth::Make(GetParam().sound).samples);
}

// The stem serves as expected file name and as test name suffix, so it must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sounds, SoundSynthSound,
                         ::testing::Values(SoundCase{GameSound::Hit, "hit", 0.12},
                                           SoundCase{GameSound::Short, "short", 0.35},
                                           SoundCase{GameSound::Long, "long", 1.2},
                                           SoundCase{GameSound::Fire, "fire", 0.4},
                                           SoundCase{GameSound::Miss, "miss", 0.55},
                                           SoundCase{GameSound::Defeat, "defeat", 1.85}),
                         [](const auto& info) { return std::string(info.param.stem); });

TEST(SoundSynth, LongerBreaksLastLonger) {
    EXPECT_LT(SoundSynth::DurationSeconds(GameSound::Hit), SoundSynth::DurationSeconds(GameSound::Short));
    EXPECT_LT(SoundSynth::DurationSeconds(GameSound::Short), SoundSynth::DurationSeconds(GameSound::Long));
}

TEST(SoundSynth, ToPcmScalesToThePeakAndKeepsSilenceSilent) {
    const PcmClip loud = SoundSynth::ToPcm({0.0f, 0.25f, -0.5f, 0.1f}, 0.5f);
    // The largest magnitude, 0.5, already equals the requested peak, so the gain is 1: 0.25 *
    // 32767 = 8191.75 rounds to 8192, and -16383.5 rounds away from zero to -16384.
    EXPECT_EQ(loud.samples, (std::vector<std::int16_t>{0, 8192, -16384, 3277}));
    // Silence has no peak to scale by, and must come out as zeros all the same.
    const PcmClip silent = SoundSynth::ToPcm({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(silent.samples, (std::vector<std::int16_t>{0, 0, 0}));
}

}  // namespace
}  // namespace content
