/*
 * Finds where the ray meets the triangle's plane, then tests that point against the three edges
 * using signed sub-triangle areas, which also give the barycentric weights that InterpolateUv
 * blends with.
 */
#include "engine/physics/RayTriangle.h"

namespace engine {

bool IntersectRayTriangle(const Vec3& origin, const Vec3& direction, float maxT, const Vec3& a, const Vec3& b,
                          const Vec3& c, TriangleRayHit& hit) {
    const Vec3 n = Cross(b - a, c - a);
    const float facing = Dot(n, direction);
    if (!(facing != 0.0f)) return false;  // edge-on, no area, or not a number
    const float t = Dot(n, a - origin) / facing;
    // Written as a negated range check so that a t that is not a number is rejected too.
    if (!(t >= 0.0f && t <= maxT)) return false;
    const Vec3 p = origin + direction * t;
    const float area = Dot(n, n);
    const float tolerance = -1e-4f * area;
    const Vec3 pa = a - p, pb = b - p, pc = c - p;
    const float wa = Dot(Cross(pb, pc), n);
    if (wa < tolerance) return false;
    const float wb = Dot(Cross(pc, pa), n);
    if (wb < tolerance) return false;
    const float wc = Dot(Cross(pa, pb), n);
    if (wc < tolerance) return false;
    hit.t = t;
    hit.front = facing > 0.0f;
    const float bw = wb / area, cw = wc / area;
    // The first weight is what the other two leave of 1; near an edge, a weight can be slightly
    // negative.
    hit.barycentric = {1.0f - bw - cw, bw, cw};
    return true;
}

Vec2 InterpolateUv(const Vec2& uv0, const Vec2& uv1, const Vec2& uv2, const Vec3& w) {
    return uv0 * w.x + uv1 * w.y + uv2 * w.z;
}

}  // namespace engine
