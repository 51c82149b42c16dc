#pragma once
#include <algorithm>

#include "engine/core/Vec2.h"

namespace engine {

// An axis-aligned rectangle; in screen pixels (origin bottom-left) unless
// said otherwise.
struct UiRect {
    Vec2 min;
    Vec2 max;

    constexpr float Width() const { return max.x - min.x; }
    constexpr float Height() const { return max.y - min.y; }
    constexpr Vec2 Size() const { return {Width(), Height()}; }
    constexpr Vec2 Center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    constexpr bool Empty() const { return !(max.x > min.x) || !(max.y > min.y); }
    // Half-open, so two rectangles sharing an edge never both contain a point.
    constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    UiRect Intersect(const UiRect& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
    constexpr bool operator==(const UiRect&) const = default;

    static constexpr UiRect Unbounded() { return {{-1e9f, -1e9f}, {1e9f, 1e9f}}; }
};

}  // namespace engine
