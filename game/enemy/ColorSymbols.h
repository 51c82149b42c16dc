#pragma once
// The colour aid's symbols for one target: the target's colours in their
// order each get a mark (circle, triangle, square, star, diamond, cross,
// heart, drop: engine::CubeMark 1 to 8). With more than eight colours, the
// eight most distinct (farthest apart in CIELAB, picked greedily from the
// first) get one; the rest get none.
#include <vector>

#include "engine/core/Color.h"

class ColorSymbols {
public:
    ColorSymbols() = default;
    explicit ColorSymbols(const std::vector<engine::Color>& colorsInOrder);

    // 0 for a colour the target does not hold or that got no mark.
    int MarkOf(const engine::Color& color) const;
    const std::vector<engine::Color>& Colors() const { return _colors; }
    const std::vector<int>& Marks() const { return _marks; }

    // "circle", "triangle" ...; "" for 0 or out of range.
    static const char* Name(int mark);
    // CIE L*a*b* of an sRGB colour (D65).
    static void ToLab(const engine::Color& color, float lab[3]);

private:
    std::vector<engine::Color> _colors;
    std::vector<int> _marks;
};
