#include "apps/content-builder/UiSounds.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "apps/content-builder/SeededRandom.h"
#include "apps/content-builder/SoundSynth.h"
#include "apps/content-builder/WavWriter.h"

namespace content {

PcmClip UiSounds::Confetti() {
    constexpr int rate = SoundSynth::kSampleRate;
    constexpr double kTwoPi = 6.283185307179586;
    const int n = static_cast<int>(rate * 1.1);
    std::vector<float> s(static_cast<size_t>(n), 0.0f);
    // The pop: a burst of noise, brightened by differencing, gone in 80 ms.
    SeededRandom random(0xC0FF5EEDu);
    float previous = 0;
    for (int i = 0; i < rate / 8; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float noise = static_cast<float>(random.NextUnit() * 2.0 - 1.0);
        const float bright = noise - 0.6f * previous;
        previous = noise;
        s[static_cast<size_t>(i)] += 0.9f * bright * std::exp(-t * 45.0f);
    }
    // A rising chime, three notes of a major chord, each a soft bell.
    const double notes[] = {1046.5, 1318.5, 1568.0};
    for (int k = 0; k < 3; ++k) {
        const int start = static_cast<int>(rate * (0.06 + 0.09 * k));
        for (int i = start; i < n; ++i) {
            const double t = static_cast<double>(i - start) / rate;
            const double env = (1 - std::exp(-t * 300)) * std::exp(-t * 5.5);
            const double tone = std::sin(kTwoPi * notes[k] * t) + 0.3 * std::sin(kTwoPi * notes[k] * 2.0 * t);
            s[static_cast<size_t>(i)] += static_cast<float>(0.35 * env * tone);
        }
    }
    return SoundSynth::ToPcm(s, 0.7f);
}

bool UiSounds::WriteAll(const std::filesystem::path& assets) {
    std::filesystem::create_directories(assets / "Audios");
    const std::filesystem::path file = assets / "Audios" / "confetti.wav";
    if (!WavWriter::Write(file.string(), Confetti())) return false;
    std::printf("wrote %s\n", file.string().c_str());
    return true;
}

}  // namespace content
