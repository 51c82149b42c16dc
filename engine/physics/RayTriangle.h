#pragma once
// The one ray-triangle test behind every mesh-collider ray cast. The batch
// voxeliser of the content builder calls it too, so that both make the same
// choices in the cases a ray cast leaves open:
// - the ray is origin + t * direction for t in [0, maxT]; a hit exactly at
//   t = 0 (the start) or t = maxT (the end) counts;
// - a triangle seen edge-on (direction in its plane) or without area is
//   never hit;
// - front faces wind clockwise seen from outside in the left-handed world,
//   so a triangle faces the ray when Dot(Cross(b - a, c - a), direction) > 0;
//   whether back faces count is the caller's choice;
// - a point on an edge or corner is inside, with a tolerance of 1e-4 of the
//   triangle's squared doubled area, so a ray grazing the edge two triangles
//   share hits both; callers keep the nearest hit and, among equally near
//   ones, the lowest triangle index.
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {

struct TriangleRayHit {
    float t = 0.0f;
    bool front = false;
    Vec3 barycentric;  // weights of a, b and c at the hit point
};

bool IntersectRayTriangle(const Vec3& origin, const Vec3& direction, float maxT, const Vec3& a, const Vec3& b,
                          const Vec3& c, TriangleRayHit& hit);

// The texture coordinate at a point given by barycentric weights, in a fixed
// order of operations (callers that must agree bit for bit use this one).
Vec2 InterpolateUv(const Vec2& uv0, const Vec2& uv1, const Vec2& uv2, const Vec3& weights);

}  // namespace engine
