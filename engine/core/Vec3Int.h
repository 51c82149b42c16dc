/*
 * Integer grid indices with exact equality, and a matching hash so that they can key unordered
 * containers.
 */
#pragma once
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace engine {

// Three 32-bit signed integers; used for grid indices.
struct Vec3Int {
    int32_t x = 0, y = 0, z = 0;

    constexpr Vec3Int() = default;
    constexpr Vec3Int(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3Int operator+(const Vec3Int& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3Int operator-(const Vec3Int& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr bool operator==(const Vec3Int& o) const = default;
};

struct Vec3IntHash {
    size_t operator()(const Vec3Int& v) const noexcept {
        // The casts turn -1 into 4294967295, so the mixing runs on unsigned 64-bit values, which
        // wrap instead of overflowing.
        uint64_t h = static_cast<uint32_t>(v.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint32_t>(v.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<uint32_t>(v.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        // Folds high bits into the low ones, which matter most to tables that mask the hash.
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

}  // namespace engine
