#pragma once
// A convex polyhedron kept as its faces, cut down by half-spaces. Used to build
// Voronoi cells inside a box.
#include <vector>

#include "engine/core/Vec3.h"

namespace content {

// The half-space of points x with Dot(normal, x) <= offset; normal has unit length.
struct HalfSpace {
    engine::Vec3 normal;
    float offset = 0.0f;
};

// A convex polygon; its vertices run counter-clockwise about the outward
// normal in a right-handed sense (Cross(v1 - v0, v2 - v0) along normal).
struct PolyhedronFace {
    std::vector<engine::Vec3> vertices;
    engine::Vec3 normal;
};

class ConvexPolyhedron {
public:
    static ConvexPolyhedron Box(const engine::Vec3& min, const engine::Vec3& max);

    // Keeps the part inside the half-space. Vertices within a small tolerance
    // of the plane count as inside, so a plane through a face or an edge
    // leaves the polyhedron as it is.
    void Clip(const HalfSpace& halfSpace);

    bool IsEmpty() const { return _faces.size() < 4; }
    const std::vector<PolyhedronFace>& Faces() const { return _faces; }
    double Volume() const;
    // Centre of mass of the solid (uniform density); the origin when empty.
    engine::Vec3 Centroid() const;

private:
    std::vector<PolyhedronFace> _faces;
};

}  // namespace content
