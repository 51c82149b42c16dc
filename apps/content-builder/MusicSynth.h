#pragma once
// The game's background music: a light, cheerful loop in C major (bouncy
// mallet tune, bass, off-beat chords and soft drums), synthesised so it can
// be rebuilt byte for byte. Every note is written into a circular buffer,
// so tails that run past the end sound at the start and the loop has no
// seam. Mono at a low rate and stored as IMA ADPCM (4 bits a sample) to keep
// the download small; the loop is a whole number of ADPCM blocks so the
// decoder hands back exactly the loop, nothing padded.
#include <cstdint>
#include <vector>

#include "apps/content-builder/PcmClip.h"

namespace content {

class MusicSynth {
public:
    static constexpr int kSampleRate = 22050;
    static constexpr int kBeatsPerMinute = 120;
    static constexpr int kBars = 16;
    static constexpr int kBeatsPerBar = 4;
    // Baked in well below the effects (about -15 dBFS), so the music sits
    // under them at any volume the mixer is given.
    static constexpr float kPeak = 0.18f;
    // 1225 samples a block: 32 s at 22050 Hz is exactly 576 blocks.
    static constexpr int kBlockAlign = 616;
    static constexpr std::uint64_t kDefaultSeed = 0x3E1Du;

    static std::size_t LoopFrames();
    static double LoopSeconds() { return static_cast<double>(LoopFrames()) / kSampleRate; }

    // The loop as floats before scaling; with `times` above 1, the song that
    // many times over, as heard when the loop repeats.
    static std::vector<float> Render(std::uint64_t seed = kDefaultSeed, int times = 1);
    static PcmClip Make(std::uint64_t seed = kDefaultSeed);
};

}  // namespace content
