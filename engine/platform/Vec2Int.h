#pragma once

namespace engine {

// A size or position in whole pixels.
struct Vec2Int {
    int x = 0, y = 0;

    constexpr Vec2Int() = default;
    constexpr Vec2Int(int x_, int y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vec2Int& o) const = default;
};

}  // namespace engine
