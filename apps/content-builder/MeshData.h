#pragma once
// A triangle mesh as plain arrays, the form every content generator hands on.
//
// Winding: for each triangle (a, b, c), Cross(b - a, c - a) points out of the
// solid. Read in a right-handed frame that is counter-clockwise seen from
// outside; in the game's left-handed world the same triangle looks clockwise
// from outside, which is what the renderer takes as front-facing.
#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace content {

struct MeshData {
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec3> normals;  // one per position, unit length
    // One per position; v = 0 is the bottom row of the texture, as in OBJ files.
    std::vector<engine::Vec2> uvs;
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace content
