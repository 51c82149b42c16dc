/*
 * Cuts a convex solid by planes and measures what is left. Box gives the closed starting solid,
 * and each Clip trims its faces and adds a new face over the cut, so the surface stays closed for
 * the next one. Volume and Centroid rely on that closed surface and on the outward winding: both
 * sum signed tetrahedra from the origin to the faces' triangles.
 */
#include "apps/content-builder/ConvexPolyhedron.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace content {

using engine::Cross;
using engine::Dot;
using engine::Vec3;

namespace {

// This is a distance from the plane, while the merge limit below is a squared distance: 1e-10
// means points within 1e-5 of each other.
constexpr float kPlaneTolerance = 1e-6f;
constexpr float kMergeDistanceSq = 1e-10f;

PolyhedronFace Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) { return {{a, b, c, d}, normal}; }

// The points form a closed loop, so after neighbours are compared the last ones are also checked
// against the first.
void RemoveCoincident(std::vector<Vec3>& points) {
    std::vector<Vec3> kept;
    for (const Vec3& p : points) {
        if (kept.empty() || (p - kept.back()).SqrMagnitude() > kMergeDistanceSq) kept.push_back(p);
    }
    while (kept.size() > 1 && (kept.front() - kept.back()).SqrMagnitude() <= kMergeDistanceSq) kept.pop_back();
    points = std::move(kept);
}

// Where the plane cuts edge ab. The endpoints are taken in a fixed order so
// that both faces sharing the edge get the very same point and stay joined.
Vec3 Crossing(Vec3 a, float da, Vec3 b, float db) {
    const bool swap = b.x < a.x || (b.x == a.x && (b.y < a.y || (b.y == a.y && b.z < a.z)));
    if (swap) {
        std::swap(a, b);
        std::swap(da, db);
    }
    // The fraction is measured from a: distances 0.3 and -0.1 put the point 0.75 of the way to b.
    // The divisor cannot be zero, because Clip calls this only when one distance is above the
    // tolerance and the other is not.
    return a + (b - a) * (da / (da - db));
}

}  // namespace

ConvexPolyhedron ConvexPolyhedron::Box(const Vec3& min, const Vec3& max) {
    const Vec3 p000{min.x, min.y, min.z}, p100{max.x, min.y, min.z}, p010{min.x, max.y, min.z},
        p110{max.x, max.y, min.z}, p001{min.x, min.y, max.z}, p101{max.x, min.y, max.z},
        p011{min.x, max.y, max.z}, p111{max.x, max.y, max.z};
    ConvexPolyhedron box;
    // The corner order gives the outward winding, provided min is below max on each axis. For the
    // +x face the first two steps are along (0, 1, 0) and (0, 1, 1), whose cross product points
    // along +x.
    box._faces = {
        Quad(p100, p110, p111, p101, {1, 0, 0}),  Quad(p000, p001, p011, p010, {-1, 0, 0}),
        Quad(p010, p011, p111, p110, {0, 1, 0}),  Quad(p000, p100, p101, p001, {0, -1, 0}),
        Quad(p001, p101, p111, p011, {0, 0, 1}),  Quad(p000, p010, p110, p100, {0, 0, -1}),
    };
    return box;
}

void ConvexPolyhedron::Clip(const HalfSpace& halfSpace) {
    const auto distance = [&](const Vec3& p) { return Dot(halfSpace.normal, p) - halfSpace.offset; };

    bool anyOutside = false;
    for (const PolyhedronFace& face : _faces)
        for (const Vec3& v : face.vertices) anyOutside = anyOutside || distance(v) > kPlaneTolerance;
    // Without this return, a plane lying on an existing face would add a second copy of that face
    // as a cap.
    if (!anyOutside) return;

    std::vector<PolyhedronFace> kept;
    std::vector<Vec3> capPoints;
    for (const PolyhedronFace& face : _faces) {
        PolyhedronFace clipped{{}, face.normal};
        const std::size_t n = face.vertices.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vec3& a = face.vertices[i];
            const Vec3& b = face.vertices[(i + 1) % n];
            const float da = distance(a), db = distance(b);
            const bool aInside = da <= kPlaneTolerance, bInside = db <= kPlaneTolerance;
            if (aInside) {
                clipped.vertices.push_back(a);
                // A vertex on the plane belongs to the rim of the cut even where no edge crosses
                // the plane, so the cap needs it too.
                if (da >= -kPlaneTolerance) capPoints.push_back(a);
            }
            // Adding the crossing after a keeps the loop in order: going out gives a then the
            // crossing, coming in gives the crossing and then b on the next turn.
            if (aInside != bInside) {
                const Vec3 p = Crossing(a, da, b, db);
                clipped.vertices.push_back(p);
                capPoints.push_back(p);
            }
        }
        RemoveCoincident(clipped.vertices);
        // A face cut down to an edge or a point is dropped. When the whole solid is outside, no
        // face and no cap remain, and IsEmpty becomes true.
        if (clipped.vertices.size() >= 3) kept.push_back(std::move(clipped));
    }

    // Each crossing point was found once per face that meets it; keep one of each.
    std::vector<Vec3> cap;
    for (const Vec3& p : capPoints) {
        const bool seen = std::any_of(cap.begin(), cap.end(),
                                      [&](const Vec3& q) { return (p - q).SqrMagnitude() <= kMergeDistanceSq; });
        if (!seen) cap.push_back(p);
    }
    if (cap.size() >= 3) {
        // The rim points come in face order, not around the rim, so they are sorted by angle about
        // their average, which lies inside the convex cap.
        Vec3 centre;
        for (const Vec3& p : cap) centre += p;
        centre = centre / static_cast<float>(cap.size());
        const Vec3 u = (cap[0] - centre).Normalized();
        const Vec3 w = Cross(halfSpace.normal, u);
        // (u, w, normal) is a right-handed frame, so ascending angle runs
        // counter-clockwise about the normal.
        std::sort(cap.begin(), cap.end(), [&](const Vec3& p, const Vec3& q) {
            const Vec3 dp = p - centre, dq = q - centre;
            return std::atan2(Dot(dp, w), Dot(dp, u)) < std::atan2(Dot(dq, w), Dot(dq, u));
        });
        RemoveCoincident(cap);
        if (cap.size() >= 3) kept.push_back({std::move(cap), halfSpace.normal});
    }
    _faces = std::move(kept);
}

// Each triple product is six times a tetrahedron's signed volume, hence the division at the end. A
// unit cube centred on the origin has 12 triangles worth 0.5 each, and 6 / 6 gives 1.
double ConvexPolyhedron::Volume() const {
    double volume = 0.0;
    for (const PolyhedronFace& face : _faces) {
        const Vec3& a = face.vertices[0];
        for (std::size_t i = 1; i + 1 < face.vertices.size(); ++i)
            volume += Dot(a, Cross(face.vertices[i], face.vertices[i + 1]));
    }
    return volume / 6.0;
}

Vec3 ConvexPolyhedron::Centroid() const {
    // Sum of the tetrahedra from the origin to each fan triangle, weighted by
    // signed volume; exact for any closed surface.
    double volume = 0.0, cx = 0.0, cy = 0.0, cz = 0.0;
    for (const PolyhedronFace& face : _faces) {
        const Vec3& a = face.vertices[0];
        for (std::size_t i = 1; i + 1 < face.vertices.size(); ++i) {
            const Vec3& b = face.vertices[i];
            const Vec3& c = face.vertices[i + 1];
            const double v = Dot(a, Cross(b, c));
            volume += v;
            cx += v * (static_cast<double>(a.x) + b.x + c.x);
            cy += v * (static_cast<double>(a.y) + b.y + c.y);
            cz += v * (static_cast<double>(a.z) + b.z + c.z);
        }
    }
    if (std::abs(volume) < 1e-12) return {};
    // A tetrahedron with one corner at the origin has its centroid at (a + b + c) / 4. The factor
    // of six is in both the sums and volume, so it cancels.
    const double s = 1.0 / (4.0 * volume);
    return {static_cast<float>(cx * s), static_cast<float>(cy * s), static_cast<float>(cz * s)};
}

}  // namespace content
