/*
 * Does box arithmetic on points and other boxes, where min above max on one axis is enough to mean
 * empty. The default box is empty, so a caller can start from it and feed points to Encapsulate.
 * Size and Extents report zero for an empty box, while Center still averages its corners.
 */
#pragma once
#include <cmath>

#include "engine/core/Mat4.h"
#include "engine/core/Vec3.h"

namespace engine {

// An axis-aligned box. An empty box (min > max) contains nothing and grows
// to the first point it encapsulates.
struct Bounds {
    Vec3 min{1, 1, 1};
    Vec3 max{-1, -1, -1};

    static constexpr Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {lo, hi}; }
    static constexpr Bounds FromCenterSize(const Vec3& c, const Vec3& size) {
        return {c - size * 0.5f, c + size * 0.5f};
    }

    constexpr bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    constexpr Vec3 Center() const { return (min + max) * 0.5f; }
    constexpr Vec3 Size() const { return IsEmpty() ? Vec3{} : max - min; }
    constexpr Vec3 Extents() const { return Size() * 0.5f; }

    constexpr void Encapsulate(const Vec3& p) {
        if (IsEmpty()) {
            min = max = p;
            return;
        }
        min = engine::Min(min, p);
        max = engine::Max(max, p);
    }
    // The two corners suffice: an empty receiver first collapses onto b.min, then grows to b.max.
    constexpr void Encapsulate(const Bounds& b) {
        if (b.IsEmpty()) return;
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
    constexpr bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
    // Touching faces count as intersecting, since the comparisons include equality.
    constexpr bool Intersects(const Bounds& b) const {
        return !IsEmpty() && !b.IsEmpty() && min.x <= b.max.x && max.x >= b.min.x &&
               min.y <= b.max.y && max.y >= b.min.y && min.z <= b.max.z && max.z >= b.min.z;
    }

    // The world-space box around this box moved by `m` (the usual |M| extents trick).
    Bounds Transformed(const Mat4& m) const {
        if (IsEmpty()) return {};
        const Vec3 c = m.MultiplyPoint(Center());
        const Vec3 e = Extents();
        // Each world extent sums the absolute contributions of the three local axes; a quarter
        // turn about z takes extents (2, 1, 0) to (1, 2, 0).
        Vec3 we;
        for (int r = 0; r < 3; ++r)
            we[r] = std::fabs(m.m[0][r]) * e.x + std::fabs(m.m[1][r]) * e.y + std::fabs(m.m[2][r]) * e.z;
        return {c - we, c + we};
    }
};

}  // namespace engine
