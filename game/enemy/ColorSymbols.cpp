/*
 * Reduces a list of colours to the distinct ones and numbers them with marks, leaving some at 0
 * when there are more colours than marks. The constructor does this once and fills _colors and
 * _marks in parallel; MarkOf then searches them, and Name turns a mark into a word. IsSameColor
 * decides which colours count as one, while distance in Lab space picks the ones that get a mark.
 */
#include "game/enemy/ColorSymbols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/render/CubeFace.h"
#include "game/core/Utils.h"

namespace {

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float LabF(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; }

float LabDistance(const engine::Color& a, const engine::Color& b) {
    float la[3], lb[3];
    ColorSymbols::ToLab(a, la);
    ColorSymbols::ToLab(b, lb);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

}  // namespace

// Goes from sRGB through linear light and XYZ, scaled to the D65 white point, to CIE Lab. White
// comes out near 100, 0, 0.
void ColorSymbols::ToLab(const engine::Color& color, float lab[3]) {
    const float r = Linear(color.r), g = Linear(color.g), b = Linear(color.b);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
    lab[0] = 116.0f * fy - 16.0f;
    lab[1] = 500.0f * (fx - fy);
    lab[2] = 200.0f * (fy - fz);
}

ColorSymbols::ColorSymbols(const std::vector<engine::Color>& colorsInOrder) {
    for (const engine::Color& c : colorsInOrder) {
        const bool known = std::any_of(_colors.begin(), _colors.end(),
                                       [&](const engine::Color& k) { return Core::Utils::IsSameColor(k, c); });
        if (!known) _colors.push_back(c);
    }
    const size_t n = _colors.size();
    std::vector<bool> chosen(n, n <= static_cast<size_t>(engine::kCubeMarks));
    if (n > static_cast<size_t>(engine::kCubeMarks)) {
        // Farthest-point picks: each next colour is the one least like those already chosen.
        chosen[0] = true;
        for (int picked = 1; picked < engine::kCubeMarks; ++picked) {
            size_t best = 0;
            float bestDistance = -1.0f;
            for (size_t i = 0; i < n; ++i) {
                if (chosen[i]) continue;
                // What counts is the distance to the closest chosen colour, so a colour near a
                // marked one ranks low.
                float nearest = std::numeric_limits<float>::max();
                for (size_t j = 0; j < n; ++j)
                    if (chosen[j]) nearest = std::min(nearest, LabDistance(_colors[i], _colors[j]));
                // The strict comparison lets the earlier colour win a tie.
                if (nearest > bestDistance) best = i, bestDistance = nearest;
            }
            chosen[best] = true;
        }
    }
    // Marks follow list order, not pick order: chosen, not chosen, chosen gives 1, 0, 2.
    int next = 1;
    for (size_t i = 0; i < n; ++i) _marks.push_back(chosen[i] ? next++ : 0);
}

// The first match wins; 0 means an unknown colour or one left without a mark.
int ColorSymbols::MarkOf(const engine::Color& color) const {
    for (size_t i = 0; i < _colors.size(); ++i)
        if (Core::Utils::IsSameColor(_colors[i], color)) return _marks[i];
    return 0;
}

const char* ColorSymbols::Name(int mark) {
    static constexpr std::array<const char*, 9> kNames{"",        "circle", "triangle", "square", "star",
                                                       "diamond", "cross",  "heart",    "drop"};
    return mark >= 1 && mark < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(mark)] : "";
}
