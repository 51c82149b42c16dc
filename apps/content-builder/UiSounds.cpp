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

PcmClip UiSounds::Click() {
    constexpr int rate = SoundSynth::kSampleRate;
    constexpr double kTwoPi = 6.283185307179586;
    const int n = rate * 50 / 1000;
    std::vector<float> s(static_cast<size_t>(n), 0.0f);
    // The body: a low-mid tone falling slightly in pitch, as a tapped
    // plastic key does, with a fast attack so it starts without a pop.
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double freq = 1400.0 - 500.0 * (1.0 - std::exp(-t * 120.0));
        phase += kTwoPi * freq / rate;
        const double env = (1 - std::exp(-t * 4000.0)) * std::exp(-t * 110.0);
        s[static_cast<size_t>(i)] += static_cast<float>(env * (std::sin(phase) + 0.25 * std::sin(2.0 * phase)));
    }
    // The tick: a few milliseconds of softened noise on top.
    SeededRandom random(0xC11C4u);
    float smooth = 0;
    for (int i = 0; i < rate * 6 / 1000; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float noise = static_cast<float>(random.NextUnit() * 2.0 - 1.0);
        smooth += 0.5f * (noise - smooth);
        s[static_cast<size_t>(i)] += 0.35f * smooth * std::exp(-t * 900.0f);
    }
    // Fade the last 5 ms to silence so the end cannot click itself.
    const int fade = rate * 5 / 1000;
    for (int i = 0; i < fade; ++i) s[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / fade;
    // Soft: well below the break-up sounds' peak.
    return SoundSynth::ToPcm(s, 0.4f);
}

bool UiSounds::WriteAll(const std::filesystem::path& assets) {
    std::filesystem::create_directories(assets / "Audios");
    const struct {
        const char* name;
        PcmClip clip;
    } sounds[] = {{"confetti.wav", Confetti()}, {"click.wav", Click()}};
    for (const auto& sound : sounds) {
        const std::filesystem::path file = assets / "Audios" / sound.name;
        if (!WavWriter::Write(file.string(), sound.clip)) return false;
        std::printf("wrote %s\n", file.string().c_str());
    }
    return true;
}

}  // namespace content
