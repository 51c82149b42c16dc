/*
 * Synthesises a piece of music that repeats without a seam. Make calls Render, which has AddTune
 * and AddBand mix their notes into one shared sample buffer, then converts the sum to PCM at a set
 * peak. Notes are placed in seconds worked out from the tempo, and those that ring past the end
 * carry on at the start. The tune and the chords come from the same table of bars, so they stay
 * together. Noise is drawn from a seeded generator, so the order of the drum calls is part of the
 * sound.
 */
#include "apps/content-builder/MusicSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "apps/content-builder/Biquad.h"
#include "apps/content-builder/SeededRandom.h"
#include "apps/content-builder/SoundSynth.h"

namespace content {

namespace {

constexpr float kRate = static_cast<float>(MusicSynth::kSampleRate);
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Lengths in seconds; the eighth and the bar follow from the beat, so a new tempo moves the tune
// and the band together.
constexpr double kBeat = 60.0 / MusicSynth::kBeatsPerMinute;
constexpr double kEighth = kBeat / 2.0;
constexpr double kBar = kBeat * MusicSynth::kBeatsPerBar;

// Equal temperament from A at 440 Hz: note 69 gives 440, and 12 notes higher doubles it, so 81
// gives 880.
double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// "C5", "F#4", "Bb3" to a MIDI note number.
int Midi(const std::string& name) {
    // Semitones are counted from C because octave numbers change there, although the table is
    // indexed from A.
    static constexpr std::array<int, 7> kSemitone{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int note = kSemitone[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t at = 1;
    if (name[at] == '#') ++note, ++at;
    if (name[at] == 'b') --note, ++at;
    // C5 is 0 + 12 * 6 = 72, F#4 is 6 + 12 * 5 = 66 and Bb3 is 10 + 12 * 4 = 58. The name must
    // start with a capital from A to G and end in an octave number.
    return note + 12 * (std::stoi(name.substr(at)) + 1);
}

// Adds a voice of `frames` samples starting at `start` seconds, wrapping past
// the loop's end back to its start.
class Loop {
public:
    explicit Loop(std::size_t frames) : _out(frames, 0.0f) {}

    // The voice is called once per sample in time order, with the time since its own start, so a
    // voice may keep state such as a phase or a filter. Samples are added to what is there, so
    // calls may overlap. The buffer must not be empty because of the modulo.
    template <typename Voice>
    void Add(double start, double seconds, Voice&& voice) {
        const std::size_t first = static_cast<std::size_t>(std::llround(start * kRate));
        const std::size_t count = static_cast<std::size_t>(std::llround(seconds * kRate));
        for (std::size_t i = 0; i < count; ++i)
            _out[(first + i) % _out.size()] += voice(static_cast<double>(i) / kRate);
    }

    std::vector<float>& Samples() { return _out; }

private:
    std::vector<float> _out;
};

// A mallet note: a bright strike that rings down, with the wooden fourth
// partial gone almost at once.
void Mallet(Loop& loop, double start, double held, int midi, float gain) {
    const double f = Hz(midi);
    loop.Add(start, held + 0.5, [=](double t) {
        // The short rise avoids a click at the start of the note.
        const double strike = 1.0 - std::exp(-t / 0.0015);
        // Once the note is released a second, faster decay joins in. It equals 1 at the moment of
        // release, so the level does not jump, and by the end of the extra 0.5 s it has fallen to
        // about 0.0002.
        const double ring = std::exp(-t / 0.3) * (t > held ? std::exp(-(t - held) / 0.06) : 1.0);
        const double tone = std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 4.0 * f * t) * std::exp(-t / 0.03) +
                            0.12 * std::sin(kTwoPi * 2.0 * f * t);
        return static_cast<float>(gain * strike * ring * tone);
    });
}

// A round, plucked bass note.
void Bass(Loop& loop, double start, double held, int midi, float gain) {
    const double f = Hz(midi);
    // The tail is short, so a bass note is nearly silent 0.12 s after its release and does not
    // blur into the next.
    loop.Add(start, held + 0.12, [=](double t) {
        const double env = (1.0 - std::exp(-t / 0.004)) * std::exp(-t / 0.5) *
                           (t > held ? std::exp(-(t - held) / 0.025) : 1.0);
        const double tone =
            std::sin(kTwoPi * f * t) + 0.35 * std::sin(kTwoPi * 2.0 * f * t) + 0.1 * std::sin(kTwoPi * 3.0 * f * t);
        return static_cast<float>(gain * env * tone);
    });
}

// A short, soft chord stab on the off-beat.
void Stab(Loop& loop, double start, const std::array<int, 3>& chord, float gain) {
    // The gain applies to each of the three notes, so the chord as a whole can be up to three
    // times as loud as one of them.
    for (int midi : chord) {
        const double f = Hz(midi);
        loop.Add(start, 0.3, [=](double t) {
            const double env = (1.0 - std::exp(-t / 0.003)) * std::exp(-t / 0.07);
            return static_cast<float>(gain * env * (std::sin(kTwoPi * f * t) + 0.2 * std::sin(kTwoPi * 3.0 * f * t)));
        });
    }
}

void Kick(Loop& loop, double start, float gain) {
    loop.Add(start, 0.3, [=, phase = 0.0](double t) mutable {
        const double hz = 48.0 + 90.0 * std::exp(-t / 0.025);
        // The pitch slides from 138 Hz towards 48, so the phase is summed sample by sample;
        // multiplying the changing frequency by the time would give the wrong pitch. The phase is
        // captured by value and starts at 0 for each kick.
        phase += kTwoPi * hz / kRate;
        return static_cast<float>(gain * (1.0 - std::exp(-t / 0.001)) * std::exp(-t / 0.09) * std::sin(phase));
    });
}

void NoiseHit(Loop& loop, SeededRandom& random, double start, double seconds, Biquad filter, double decay,
              float gain) {
    // The generator is captured by reference, so successive hits get fresh noise, while the filter
    // is a copy and one hit's ringing does not leak into another.
    loop.Add(start, seconds, [&random, filter, decay, gain](double t) mutable {
        const double env = (1.0 - std::exp(-t / 0.0008)) * std::exp(-t / decay);
        return static_cast<float>(gain * env * filter.Process(random.NextSigned()));
    });
}

struct Chord {
    int root;                 // the bass note
    std::array<int, 3> keys;  // the stab's voicing
};

// The voicings stay between D4 and C5, so the stabs move little from chord to chord. A name not
// listed here falls back to C.
Chord ChordNamed(const std::string& name) {
    if (name == "C") return {Midi("C3"), {Midi("E4"), Midi("G4"), Midi("C5")}};
    if (name == "G") return {Midi("G2"), {Midi("D4"), Midi("G4"), Midi("B4")}};
    if (name == "Am") return {Midi("A2"), {Midi("E4"), Midi("A4"), Midi("C5")}};
    if (name == "F") return {Midi("F2"), {Midi("F4"), Midi("A4"), Midi("C5")}};
    if (name == "Em") return {Midi("E3"), {Midi("E4"), Midi("G4"), Midi("B4")}};
    return {Midi("C3"), {Midi("E4"), Midi("G4"), Midi("C5")}};
}

// One bar: its chord and its tune in eighths ("." holds the note before, "-" rests).
struct Bar {
    const char* chord;
    const char* tune;
};

// A bar's tune must have eight tokens. AddTune counts tokens and AddBand counts bars, so one token
// too few would shift the rest of the tune an eighth early against the chords.
constexpr std::array<Bar, MusicSynth::kBars> kSong{{
    {"C", "C5 E5 G5 E5 C6 . G5 ."},
    {"Am", "A5 . E5 . A5 C6 B5 A5"},
    {"F", "F5 . A5 . C6 . A5 F5"},
    {"G", "G5 . D5 . G5 A5 B5 ."},
    {"C", "C6 . G5 E5 C5 E5 G5 ."},
    {"Am", "A5 G5 E5 . C5 . E5 ."},
    {"F", "F5 A5 C6 A5 D6 . C6 ."},
    {"G", "B5 . G5 . D5 . - -"},
    {"F", "A5 . . C6 A5 . F5 ."},
    {"G", "B5 . . D6 B5 . G5 ."},
    {"Em", "G5 . E5 G5 B5 . G5 ."},
    {"Am", "C6 . A5 . E5 . A5 ."},
    {"F", "F5 . A5 C6 F6 . E6 D6"},
    {"G", "D6 . B5 . G5 . B5 ."},
    {"C", "C6 . E6 . G5 . C6 ."},
    {"G", "B5 . A5 . G5 . D5 ."},
}};

void AddTune(Loop& loop, int times) {
    // The whole tune as one list of eighths, so a held note may cross a bar line.
    std::vector<std::string> eighths;
    for (int time = 0; time < times; ++time)
        for (const Bar& bar : kSong) {
            std::istringstream in(bar.tune);
            for (std::string token; in >> token;) eighths.push_back(token);
        }
    for (std::size_t i = 0; i < eighths.size(); ++i) {
        if (eighths[i] == "." || eighths[i] == "-") continue;
        // Counts the note and the dots after it: "C6 . G5" gives C6 a length of 2 eighths. The
        // release comes 0.02 s early, which separates repeated notes.
        std::size_t length = 1;
        while (i + length < eighths.size() && eighths[i + length] == ".") ++length;
        Mallet(loop, static_cast<double>(i) * kEighth, static_cast<double>(length) * kEighth - 0.02,
               Midi(eighths[i]), 0.5f);
    }
}

void AddBand(Loop& loop, std::uint64_t seed, int times) {
    for (int b = 0; b < MusicSynth::kBars * times; ++b) {
        // Each bar draws its own noise, so every time round sounds the same.
        SeededRandom random(seed ^ (0x9E3779B9u * static_cast<std::uint64_t>(b % MusicSynth::kBars + 1)));
        const double bar = b * kBar;
        const Chord chord = ChordNamed(kSong[static_cast<std::size_t>(b % MusicSynth::kBars)].chord);
        // Root, a bounce up the octave, the fifth, and a pickup back to the root.
        Bass(loop, bar, kBeat * 0.9, chord.root, 0.55f);
        // For the C chord, whose root is 48, the four bass notes are 48, 60, 55 and 60, on beats
        // 0, 1.5, 2 and 3.5 of the bar.
        Bass(loop, bar + kBeat * 1.5, kEighth * 0.8, chord.root + 12, 0.35f);
        Bass(loop, bar + kBeat * 2.0, kBeat * 0.9, chord.root + 7, 0.5f);
        Bass(loop, bar + kBeat * 3.5, kEighth * 0.8, chord.root + 12, 0.35f);
        for (int beat = 0; beat < MusicSynth::kBeatsPerBar; ++beat) {
            const double at = bar + beat * kBeat;
            Stab(loop, at + kEighth, chord.keys, 0.09f);
            // Counting from 0, the kick falls on even beats and a band of noise, as a snare, on
            // odd ones. These hits share the bar's generator with the shaker, so adding or moving
            // one changes the noise of those after it.
            if (beat % 2 == 0)
                Kick(loop, at, 0.6f);
            else
                NoiseHit(loop, random, at, 0.2, Biquad::BandPass(1700.0f, 0.8f, kRate), 0.06, 0.5f);
            // Shaker: every eighth, the off-beats a little louder.
            NoiseHit(loop, random, at, 0.06, Biquad::HighPass(5500.0f, 0.7f, kRate), 0.012, 0.08f);
            NoiseHit(loop, random, at + kEighth, 0.08, Biquad::HighPass(5500.0f, 0.7f, kRate), 0.02, 0.14f);
        }
    }
}

}  // namespace

// Rounded once for the whole loop, so rounding does not build up from bar to bar.
std::size_t MusicSynth::LoopFrames() {
    return static_cast<std::size_t>(std::llround(kBars * kBar * kSampleRate));
}

// Counts below 1 are raised to 1 before the cast to an unsigned size. With several times round,
// the notes run on from one to the next and wrap just at the end of the whole buffer. The samples
// are moved out, which is fine because the loop is local.
std::vector<float> MusicSynth::Render(std::uint64_t seed, int times) {
    times = std::max(times, 1);
    Loop loop(LoopFrames() * static_cast<std::size_t>(times));
    AddTune(loop, times);
    AddBand(loop, seed, times);
    return std::move(loop.Samples());
}

PcmClip MusicSynth::Make(std::uint64_t seed) {
    PcmClip clip = SoundSynth::ToPcm(Render(seed), kPeak);
    // The notes were computed at this rate, so the clip must carry it to play at the right pitch
    // and tempo.
    clip.sampleRate = kSampleRate;
    return clip;
}

}  // namespace content
