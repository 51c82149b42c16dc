/*
 * Builds the game's six sound effects as mono PCM from sines and filtered noise. Make seeds a
 * random sequence, sizes the buffer from DurationSeconds and hands both to one Synth function,
 * which adds layers into a float buffer, shapes the sum and leaves the scaling to ToPcm. The
 * layers share the buffer and the generator, so an added or longer noise layer shifts the random
 * draws of those after it. Shaping has an order: rumble is removed before Saturate measures the
 * peak, and FadeOut comes last so nothing disturbs the silent ending.
 */
#include "apps/content-builder/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "apps/content-builder/Biquad.h"
#include "apps/content-builder/SeededRandom.h"

namespace content {

namespace {

constexpr float kRate = static_cast<float>(SoundSynth::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float Seconds(std::size_t sample) { return static_cast<float>(sample) / kRate; }

// Rounds to the nearest sample, so that sample may lie up to half a step before the time asked
// for. Times must not be negative, since the result is unsigned.
std::size_t SampleAt(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); }

// Exponential decay with a short linear attack, which keeps bursts free of clicks.
float Envelope(float t, float attack, float decay) {
    // Rounding in SampleAt can put a layer's first sample just before its start, which gives a
    // slightly negative t; without this the rise would go below zero.
    if (t < 0.0f) return 0.0f;
    const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    return rise * std::exp(-t / decay);
}

// A falling sine: the weight of an impact. Pitch glides from high to low.
void AddThump(std::vector<float>& out, double start, float fromHz, float toHz, float glide, float decay,
              float gain) {
    // Phase is summed sample by sample because the pitch keeps changing; computing it as hz times
    // t would bend the glide. With 170 Hz falling to 58 Hz and a glide of 0.016, the pitch after
    // 16 ms is 58 + 112 * 0.37, about 99 Hz. There is no end time: the thump runs to the end of
    // the buffer and relies on its decay to die away.
    float phase = 0.0f;
    for (std::size_t i = SampleAt(start); i < out.size(); ++i) {
        const float t = Seconds(i) - static_cast<float>(start);
        const float hz = toHz + (fromHz - toHz) * std::exp(-t / glide);
        phase += kTwoPi * hz / kRate;
        out[i] += gain * Envelope(t, 0.0008f, decay) * std::sin(phase);
    }
}

// Filtered white noise under an envelope; the filter gives the burst its colour.
void AddNoise(std::vector<float>& out, SeededRandom& random, double start, float duration, Biquad filter,
              float attack, float decay, float gain) {
    // A burst that would run past the clip is cut at its end. One random number is drawn per
    // sample written, so the duration also decides where the next layer's sequence begins.
    const std::size_t end = std::min(out.size(), SampleAt(start + duration));
    for (std::size_t i = SampleAt(start); i < end; ++i) {
        const float t = Seconds(i) - static_cast<float>(start);
        out[i] += gain * Envelope(t, attack, decay) * filter.Process(random.NextSigned());
    }
}

// One fleck of debris: a tiny resonant noise burst.
void AddGrain(std::vector<float>& out, SeededRandom& random, double start, float minHz, float maxHz, float gain) {
    // The three draws are separate statements to fix their order; as arguments of one call they
    // could be evaluated in any order and the sound would differ between compilers.
    const float hz = static_cast<float>(random.Range(minHz, maxHz));
    const float length = static_cast<float>(random.Range(0.004, 0.018));
    const float q = static_cast<float>(random.Range(2.5, 6.0));
    // With the decay at a quarter of the length, a grain has fallen to exp(-4), about 2%, when it
    // is cut off. The level rises with q, from 1.5 times the gain at q 2.5 to 3.6 times at q 6.
    AddNoise(out, random, start, length, Biquad::BandPass(hz, q), 0.0003f, length * 0.25f, gain * q * 0.6f);
}

// Ends the clip at silence so playback never stops on a click.
void FadeOut(std::vector<float>& out, float seconds) {
    const std::size_t n = std::min(out.size(), SampleAt(seconds));
    for (std::size_t k = 0; k < n; ++k) {
        // k counts back from the last sample, where the gain is exactly 0; it is one half in the
        // middle of the fade and approaches 1 at its start.
        const float g = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(k) / n);
        out[out.size() - 1 - k] *= g;
    }
}

// Soft saturation on the signal scaled to unit peak: the crack loses a little
// of its spike and the quieter debris after it comes forward.
void Saturate(std::vector<float>& out, float drive) {
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // A silent buffer stays as it is, which also avoids dividing by zero.
    if (peak <= 0.0f) return;
    // The new peak is tanh(drive) whatever the level was before. With drive 2, the peak becomes
    // 0.96 and a sample at a quarter of it becomes 0.46, so it rises to almost half the peak.
    for (float& s : out) s = std::tanh(drive * s / peak);
}

// Filters the whole clip in order, as the filter carries its state from one sample to the next.
void RemoveRumbleBelowHearing(std::vector<float>& out) {
    Biquad dc = Biquad::HighPass(25.0f, 0.707f);
    for (float& s : out) s = dc.Process(s);
}

std::vector<float> SynthHit(SeededRandom& random, std::size_t length) {
    std::vector<float> out(length, 0.0f);
    AddThump(out, 0.0, 170.0f, 58.0f, 0.016f, 0.032f, 1.0f);
    AddNoise(out, random, 0.0, 0.05f, Biquad::LowPass(3200.0f, 0.8f), 0.0004f, 0.006f, 0.9f);
    AddNoise(out, random, 0.0, 0.1f, Biquad::BandPass(900.0f, 1.2f), 0.001f, 0.02f, 0.8f);
    Saturate(out, 2.0f);
    FadeOut(out, 0.008f);
    return out;
}

std::vector<float> SynthShort(SeededRandom& random, std::size_t length) {
    std::vector<float> out(length, 0.0f);
    AddNoise(out, random, 0.0, 0.06f, Biquad::HighPass(1500.0f, 0.7f), 0.0005f, 0.008f, 1.0f);
    AddThump(out, 0.0, 110.0f, 52.0f, 0.02f, 0.04f, 0.45f);
    AddNoise(out, random, 0.0, 0.35f, Biquad::LowPass(500.0f, 0.7f), 0.003f, 0.09f, 0.6f);
    constexpr int kGrains = 28;
    for (int g = 0; g < kGrains; ++g) {
        // Most crumbs fall right after the crack, a few trail behind.
        const double t0 = 0.005 + 0.27 * std::pow(random.NextUnit(), 1.6);
        // The level factor falls from 0.99 for the earliest crumb to 0.45 for the latest, at 0.275
        // s. With grains of at most 18 ms, the last one ends before the 0.35 s clip does.
        const float gain = static_cast<float>(random.Range(0.25, 0.7) * (1.0 - 0.6 * t0 / 0.3));
        AddGrain(out, random, t0, 800.0f, 4500.0f, gain);
    }
    RemoveRumbleBelowHearing(out);
    Saturate(out, 2.5f);
    FadeOut(out, 0.015f);
    return out;
}

std::vector<float> SynthLong(SeededRandom& random, std::size_t length) {
    std::vector<float> out(length, 0.0f);
    AddNoise(out, random, 0.0, 0.08f, Biquad::HighPass(1200.0f, 0.7f), 0.0005f, 0.012f, 1.0f);
    AddThump(out, 0.0, 95.0f, 42.0f, 0.03f, 0.07f, 0.6f);
    AddNoise(out, random, 0.0, 1.2f, Biquad::LowPass(350.0f, 0.7f), 0.01f, 0.35f, 0.9f);
    constexpr int kGrains = 150;
    for (int g = 0; g < kGrains; ++g) {
        // The power crowds the grains towards the start: a draw of 0.5 gives 0.01 + 1.05 * 0.22,
        // about 0.24 s, so about half of them start in the first quarter second.
        const double t0 = 0.01 + 1.05 * std::pow(random.NextUnit(), 2.2);
        // The cascade thins out and its fragments get smaller (higher) as it settles.
        const float gain = static_cast<float>(random.Range(0.2, 0.7) * std::exp(-t0 / 0.45));
        // Runs from about 0.01 to 1.01, moving the grains' band from roughly 600-3500 Hz up to
        // 2000-6500 Hz.
        const float lift = static_cast<float>(t0 / 1.05);
        AddGrain(out, random, t0, 600.0f + 1400.0f * lift, 3500.0f + 3000.0f * lift, gain);
    }
    // Larger pieces landing: short thumps that drop quickly from 1.4 times their final pitch. They
    // are drawn after the grains, so changing kGrains changes them too.
    constexpr int kBounces = 6;
    for (int b = 0; b < kBounces; ++b) {
        const double t0 = random.Range(0.15, 0.9);
        const float hz = static_cast<float>(random.Range(120.0, 220.0));
        const float gain = static_cast<float>(random.Range(0.15, 0.3) * std::exp(-t0 / 0.6));
        AddThump(out, t0, hz * 1.4f, hz, 0.01f, 0.02f, gain);
    }
    RemoveRumbleBelowHearing(out);
    Saturate(out, 2.5f);
    FadeOut(out, 0.04f);
    return out;
}

// A tone with a few soft harmonics and a gentle vibrato, faded in and out:
// the voice of the little tunes.
void AddTone(std::vector<float>& out, double start, float seconds, float fromHz, float toHz, float vibratoHz,
             float gain) {
    const std::size_t end = std::min(out.size(), SampleAt(start + seconds));
    float phase = 0.0f;
    for (std::size_t i = SampleAt(start); i < end; ++i) {
        const float t = Seconds(i) - static_cast<float>(start);
        const float u = t / seconds;
        // The vibrato swings the pitch by 1.2% and grows in over the first 0.15 s, so a note
        // starts steady.
        const float vibrato = 1.0f + 0.012f * std::sin(kTwoPi * vibratoHz * t) * std::min(1.0f, t / 0.15f);
        phase += kTwoPi * (fromHz + (toHz - fromHz) * u) * vibrato / kRate;
        // The smallest of the three wins: a 12 ms rise, full level, then a 60 ms fall. A tone
        // needs at least 72 ms to reach full level.
        const float edge = std::min({1.0f, t / 0.012f, (seconds - t) / 0.06f});
        const float voice = std::sin(phase) + 0.45f * std::sin(2.0f * phase) + 0.2f * std::sin(3.0f * phase) +
                            0.08f * std::sin(4.0f * phase);
        out[i] += gain * edge * (1.0f - 0.35f * u) * voice;
    }
}

std::vector<float> SynthFire(SeededRandom& random, std::size_t length) {
    std::vector<float> out(length, 0.0f);
    // The body of the shot, low and round, and the air it pushes out.
    AddThump(out, 0.0, 210.0f, 62.0f, 0.025f, 0.07f, 1.0f);
    AddNoise(out, random, 0.0, 0.04f, Biquad::LowPass(2500.0f, 0.7f), 0.0006f, 0.008f, 0.6f);
    // Starts 4 ms late and rises over 12 ms, so the air follows the thump instead of blurring its
    // attack.
    AddNoise(out, random, 0.004, 0.3f, Biquad::BandPass(700.0f, 0.9f), 0.012f, 0.06f, 1.1f);
    RemoveRumbleBelowHearing(out);
    Saturate(out, 1.8f);
    FadeOut(out, 0.03f);
    return out;
}

std::vector<float> SynthMiss(SeededRandom& random, std::size_t length) {
    std::vector<float> out(length, 0.0f);
    // A pitch that falls away, like something dropping out of sight.
    float phase = 0.0f;
    // Pitch and loudness fall with the same 0.16 s time constant, from 600 Hz towards 170 Hz.
    // AddThump is not used because this voice adds a second harmonic.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float hz = 170.0f + 430.0f * std::exp(-t / 0.16f);
        phase += kTwoPi * hz / kRate;
        out[i] += Envelope(t, 0.01f, 0.16f) * (std::sin(phase) + 0.25f * std::sin(2.0f * phase));
    }
    AddNoise(out, random, 0.0, 0.25f, Biquad::BandPass(1100.0f, 1.5f), 0.02f, 0.06f, 0.25f);
    RemoveRumbleBelowHearing(out);
    FadeOut(out, 0.05f);
    return out;
}

std::vector<float> SynthDefeat(SeededRandom& random, std::size_t length) {
    std::vector<float> out(length, 0.0f);
    // Three short falling notes and a longer last one: kind, not harsh.
    const struct {
        double start;
        float seconds, fromHz, toHz;
    } notes[] = {{0.0, 0.26f, 392.0f, 388.0f},
                 {0.3, 0.26f, 370.0f, 366.0f},
                 {0.6, 0.26f, 349.2f, 345.0f},
                 {0.9, 0.9f, 329.6f, 311.1f}};
    // Notes start 0.3 s apart and last 0.26 s, leaving 40 ms of silence between them. The last
    // ends at 1.8 s, inside the 1.85 s clip.
    for (const auto& n : notes) AddTone(out, n.start, n.seconds, n.fromHz, n.toHz, 5.5f, 0.6f);
    AddThump(out, 0.9, 90.0f, 60.0f, 0.03f, 0.12f, 0.35f);
    AddNoise(out, random, 0.9, 0.3f, Biquad::LowPass(900.0f, 0.7f), 0.01f, 0.08f, 0.08f);
    RemoveRumbleBelowHearing(out);
    FadeOut(out, 0.08f);
    return out;
}

}  // namespace

// These lengths size the buffer, and layers are cut at its end, so a later or longer layer in a
// Synth function may need a larger value here.
double SoundSynth::DurationSeconds(GameSound sound) {
    switch (sound) {
        case GameSound::Hit: return 0.12;
        case GameSound::Short: return 0.35;
        case GameSound::Long: return 1.2;
        case GameSound::Fire: return 0.4;
        case GameSound::Miss: return 0.55;
        case GameSound::Defeat: return 1.85;
    }
    return 0.0;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view SoundSynth::FileStem(GameSound sound) {
    switch (sound) {
        case GameSound::Hit: return "hit";
        case GameSound::Short: return "short";
        case GameSound::Long: return "long";
        case GameSound::Fire: return "fire";
        case GameSound::Miss: return "miss";
        case GameSound::Defeat: return "defeat";
    }
    return "";
}

// The same sound and seed give the same random sequence. The sound's enum value is part of the
// seed, so renumbering GameSound changes the noise; adding 1 keeps a value of 0 from leaving the
// seed unmixed.
PcmClip SoundSynth::Make(GameSound sound, std::uint64_t seed) {
    // Each sound draws its own sequence, so retuning one leaves the others unchanged.
    SeededRandom random(seed ^ (0x9E37u * (static_cast<std::uint64_t>(sound) + 1)));
    const std::size_t length = SampleAt(DurationSeconds(sound));
    switch (sound) {
        case GameSound::Hit: return ToPcm(SynthHit(random, length));
        case GameSound::Short: return ToPcm(SynthShort(random, length));
        case GameSound::Long: return ToPcm(SynthLong(random, length));
        case GameSound::Fire: return ToPcm(SynthFire(random, length));
        case GameSound::Miss: return ToPcm(SynthMiss(random, length));
        case GameSound::Defeat: return ToPcm(SynthDefeat(random, length));
    }
    return {};
}

// Scales each clip so its largest sample lands on peak. The gains in the Synth functions therefore
// only balance layers within one sound and don't set its final loudness.
PcmClip SoundSynth::ToPcm(const std::vector<float>& signal, float peak) {
    PcmClip clip;
    clip.sampleRate = kSampleRate;
    clip.channels = 1;
    float largest = 0.0f;
    for (float s : signal) largest = std::max(largest, std::abs(s));
    const float target = std::clamp(peak, 0.0f, 1.0f) * 32767.0f;
    // A silent signal gets gain 0 and becomes a clip of zeros of the same length.
    const float gain = largest > 0.0f ? target / largest : 0.0f;
    clip.samples.reserve(signal.size());
    for (float s : signal) {
        // Clamping before the cast keeps float rounding from pushing a full-scale sample out of
        // the 16-bit range.
        const float scaled = std::clamp(std::round(s * gain), -32767.0f, 32767.0f);
        clip.samples.push_back(static_cast<std::int16_t>(scaled));
    }
    return clip;
}

}  // namespace content
