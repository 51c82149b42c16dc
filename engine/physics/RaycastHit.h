#pragma once
// What a ray cast reports for one collider it hit. The pointers are valid
// until the end of the frame (when destroyed objects are removed).
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {

class Collider;
class RigidBody;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;           // unit, facing the ray's origin
    float distance = 0.0f; // from the origin along the ray
    Collider* collider = nullptr;
    RigidBody* body = nullptr;  // the body the collider belongs to, if any
    // Mesh colliders (not convex) only: the triangle hit (index into the
    // mesh's triangle list), the barycentric weights of its three corners at
    // the hit point, and the mesh's uv interpolated with them.
    int triangleIndex = -1;
    Vec3 barycentric;
    Vec2 textureCoord;
};

}  // namespace engine
