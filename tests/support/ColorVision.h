/*
 * Shows what an image or a single colour looks like to a viewer with one of three colour
 * deficiencies. A colour is decoded from sRGB to linear light, multiplied by the matrix of the
 * chosen deficiency, clamped and encoded again, with alpha left alone. The image version applies
 * this to each pixel of a copy.
 */
#pragma once
// Colour vision deficiency simulation for tests: the full-severity
// protanopia, deuteranopia and tritanopia matrices of Machado, Oliveira and
// Fernandes (2009), applied in linear RGB to sRGB colours and images.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace test {

enum class Deficiency { Protanopia, Deuteranopia, Tritanopia };

inline const char* DeficiencyName(Deficiency d) {
    switch (d) {
        case Deficiency::Protanopia: return "protanopia";
        case Deficiency::Deuteranopia: return "deuteranopia";
        case Deficiency::Tritanopia: return "tritanopia";
    }
    return "";
}

// Lists the values by hand for tests that loop over them, so a new deficiency must be added here
// too.
inline constexpr std::array<Deficiency, 3> kDeficiencies{Deficiency::Protanopia, Deficiency::Deuteranopia,
                                                          Deficiency::Tritanopia};

inline engine::Color SimulateDeficiency(const engine::Color& c, Deficiency d) {
    using M = std::array<float, 9>;
    // The matrices are stored row by row. Each row sums to 1 within rounding, so greys stay grey.
    static constexpr M kProtan{0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f,
                               0.099216f, -0.003882f, -0.048116f, 1.051998f};
    static constexpr M kDeutan{0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f,
                               0.047413f, -0.011820f, 0.042940f, 0.968881f};
    static constexpr M kTritan{1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f,
                               0.147602f, 0.004733f, 0.691367f, 0.303900f};
    // Anything other than the first two values falls through to the tritanopia matrix.
    const M& m = d == Deficiency::Protanopia ? kProtan : d == Deficiency::Deuteranopia ? kDeutan : kTritan;
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    auto srgb = [](float v) {
        // Some coefficients are negative and some exceed 1, so results can leave the range: pure
        // green under protanopia gives a red of 1.05, cut to 1.
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    };
    const float r = lin(c.r), g = lin(c.g), b = lin(c.b);
    return {srgb(m[0] * r + m[1] * g + m[2] * b), srgb(m[3] * r + m[4] * g + m[5] * b),
            srgb(m[6] * r + m[7] * g + m[8] * b), c.a};
}

inline engine::Texture SimulateDeficiency(const engine::Texture& image, Deficiency d) {
    engine::Texture out = image;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) out.SetPixel(x, y, SimulateDeficiency(image.GetPixel(x, y), d));
    return out;
}

}  // namespace test
