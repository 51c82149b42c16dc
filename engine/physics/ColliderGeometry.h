#pragma once
// A collider's shape as plain data, in its scene object's local space
// (before the object's scale).
#include <memory>

#include "engine/core/Vec3.h"

namespace engine {

class MeshGeometry;

enum class ColliderKind { Box, Sphere, Mesh };

struct ColliderGeometry {
    ColliderKind kind = ColliderKind::Box;
    Vec3 center;
    Vec3 size{1, 1, 1};       // box
    float radius = 0.5f;      // sphere
    std::shared_ptr<const MeshGeometry> mesh;  // mesh
    bool convex = false;      // mesh
};

}  // namespace engine
