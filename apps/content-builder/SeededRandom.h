#pragma once
// SplitMix64: a tiny generator whose sequence is fixed by its seed on every
// platform, unlike the standard distributions, so generated assets rebuild
// byte for byte.
#include <cstdint>

namespace content {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : _state(seed) {}

    std::uint64_t NextBits() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double NextUnit() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }

    double Range(double lo, double hi) { return lo + (hi - lo) * NextUnit(); }

    // Uniform in [-1, 1), for noise.
    float NextSigned() { return static_cast<float>(NextUnit() * 2.0 - 1.0); }

private:
    std::uint64_t _state;
};

}  // namespace content
