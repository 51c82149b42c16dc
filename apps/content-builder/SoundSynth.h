#pragma once
// The game's effect sounds (break-up, firing, a miss, the defeat), synthesised
// from filtered noise bursts and pitched tones so they can be rebuilt. Output is mono 16-bit PCM at 44.1 kHz,
// normalised to a fixed peak below full scale.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "apps/content-builder/PcmClip.h"

namespace content {

enum class GameSound {
    Hit,    // the ball striking the target: a short punchy knock
    Short,  // a few voxels breaking: a crisp crack and crumble
    Long,   // many voxels breaking: a cascading shatter
    Fire,   // the cannon firing: a round, soft pop with a puff of air
    Miss,   // a ball lost without a hit: a falling, rounded "bloop"
    Defeat, // the defeat screen opening: a short, gentle sinking motif
};

class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;
    // -1 dBFS: loud, with headroom for the mixer's resampling.
    static constexpr float kPeak = 0.89f;
    static constexpr std::uint64_t kDefaultSeed = 0x50D5EEDu;
    static constexpr std::array<GameSound, 6> kAll{GameSound::Hit,  GameSound::Short, GameSound::Long,
                                                   GameSound::Fire, GameSound::Miss,  GameSound::Defeat};

    static PcmClip Make(GameSound sound, std::uint64_t seed = kDefaultSeed);

    static double DurationSeconds(GameSound sound);
    // File name without extension, matching the resource paths "Audios/hit" and so on.
    static std::string_view FileStem(GameSound sound);

    // Scales the signal so its largest magnitude is `peak` (of full scale),
    // then rounds to 16 bits. A silent signal stays silent.
    static PcmClip ToPcm(const std::vector<float>& signal, float peak = kPeak);
};

}  // namespace content
