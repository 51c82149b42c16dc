#pragma once
#include <cstdint>

#include "engine/core/Vec3.h"

namespace engine {

// The six faces of an axis-aligned cube, as bits of a visible-face mask.
enum class CubeFace : std::uint8_t { PosX = 0, NegX = 1, PosY = 2, NegY = 3, PosZ = 4, NegZ = 5 };

inline constexpr std::uint8_t kAllCubeFaces = 0x3F;

// The symbols the face shader can draw on a cube's faces (Material::mark).
enum class CubeMark : int { None, Circle, Triangle, Square, Star, Diamond, Cross, Heart, Drop };
inline constexpr int kCubeMarks = 8;

constexpr std::uint8_t CubeFaceBit(CubeFace f) { return static_cast<std::uint8_t>(1u << static_cast<int>(f)); }

// Per face: outward normal n and in-plane axes u, v of the unit cube, with
// Cross(u, v) == -n so that corners listed (-u-v, +u-v, -u+v, +u+v) form a
// front-facing strip; on the four side faces u runs left to right and v
// upwards as seen from outside.
// Mesh::Cube() and the device's face shader are both built from this table.
struct CubeFaceFrame {
    Vec3 n, u, v;
};

inline constexpr CubeFaceFrame kCubeFaceFrames[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // +x
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // -x
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // +y
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // -y
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // +z
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // -z
};

}  // namespace engine
