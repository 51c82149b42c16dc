/*
 * Works out the coefficients of a low-, high- or band-pass section once, then filters a signal
 * sample by sample. The last two inputs and outputs live in the object, so each signal needs its
 * own filter, fed in order.
 */
#pragma once
// A second-order filter section after the well-known audio-EQ cookbook
// formulas, for the synthesised sounds and music.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

class Biquad {
public:
    static Biquad LowPass(float hz, float q, float rate = 44100.0f) { return Make(hz, q, rate, Kind::Low); }
    static Biquad HighPass(float hz, float q, float rate = 44100.0f) { return Make(hz, q, rate, Kind::High); }
    static Biquad BandPass(float hz, float q, float rate = 44100.0f) { return Make(hz, q, rate, Kind::Band); }

    float Process(float x) {
        const float y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        // The older value moves first; the other way round, both slots would hold x.
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }

private:
    enum class Kind { Low, High, Band };

    static Biquad Make(float hz, float q, float rate, Kind kind) {
        // The cutoff stays below half the sample rate: at 44100 Hz, a request for 30000 becomes
        // 19845.
        const float w = 2.0f * std::numbers::pi_v<float> * std::min(hz, 0.45f * rate) / rate;
        // q is a divisor, so it must not be zero; a larger q narrows the band.
        const float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        Biquad f;
        switch (kind) {
            case Kind::Low:
                f._b0 = f._b2 = (1.0f - cw) * 0.5f / a0;
                f._b1 = (1.0f - cw) / a0;
                break;
            case Kind::High:
                f._b0 = f._b2 = (1.0f + cw) * 0.5f / a0;
                f._b1 = -(1.0f + cw) / a0;
                break;
            case Kind::Band:  // 0 dB peak gain
                f._b0 = alpha / a0;
                f._b1 = 0.0f;
                f._b2 = -alpha / a0;
                break;
        }
        f._a1 = -2.0f * cw / a0;
        f._a2 = (1.0f - alpha) / a0;
        return f;
    }

    // Until Make fills them in, these defaults pass the input through unchanged.
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    float _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

}  // namespace content
