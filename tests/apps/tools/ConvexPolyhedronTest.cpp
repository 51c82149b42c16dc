/*
 * Cuts a unit cube with half-spaces and checks what is left by volume, face count and winding. A
 * table of single cuts covers planes that halve the cube, miss it, touch it or remove it whole. A
 * separate test cuts twice at a slant, so that faces made by the first cut may be cut again.
 */
#include "apps/content-builder/ConvexPolyhedron.h"

#include <gtest/gtest.h>

#include "CaseName.h"

namespace content {
namespace {

using engine::Vec3;

ConvexPolyhedron UnitCube() { return ConvexPolyhedron::Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}); }

TEST(ConvexPolyhedron, BoxHasItsVolumeAndCentre) {
    const ConvexPolyhedron box = ConvexPolyhedron::Box({0, 0, 0}, {2, 1, 3});
    EXPECT_NEAR(box.Volume(), 6.0, 1e-6);
    const Vec3 c = box.Centroid();
    EXPECT_NEAR(c.x, 1.0f, 1e-6f);
    EXPECT_NEAR(c.y, 0.5f, 1e-6f);
    EXPECT_NEAR(c.z, 1.5f, 1e-6f);
}

// One cut and its expected result. The half-space is a unit normal and an offset, and the part
// where the dot product with the normal is at most the offset is kept.
struct ClipCase {
    const char* why;
    HalfSpace halfSpace;
    double volume;
    std::size_t faces;
};

// GoogleTest finds this by argument-dependent lookup and prints the reason instead of the raw
// bytes of the struct.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.why; }

class ConvexPolyhedronClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ConvexPolyhedronClip, LeavesThePartInside) {
    ConvexPolyhedron cube = UnitCube();
    cube.Clip(GetParam().halfSpace);
    EXPECT_NEAR(cube.Volume(), GetParam().volume, 1e-6) << GetParam().why;
    EXPECT_EQ(cube.Faces().size(), GetParam().faces) << GetParam().why;
    // No faces and an empty solid must go together.
    EXPECT_EQ(cube.IsEmpty(), GetParam().faces == 0) << GetParam().why;
}

const float kDiagonal = 0.70710678f;

// The corner cut is the plane x + y + z = 1. It meets the three edges 0.5 from the corner, so it
// removes a tetrahedron of 0.5^3 / 6 = 1/48 and adds one face to the six.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvexPolyhedronClip,
    ::testing::Values(ClipCase{"a plane through the middle halves it", {{1, 0, 0}, 0.0f}, 0.5, 6},
                      ClipCase{"a plane through two opposite edges halves it into a prism",
                               {{kDiagonal, kDiagonal, 0}, 0.0f}, 0.5, 5},
                      ClipCase{"a plane on a face changes nothing", {{1, 0, 0}, 0.5f}, 1.0, 6},
                      ClipCase{"a plane outside changes nothing", {{0, 1, 0}, 2.0f}, 1.0, 6},
                      ClipCase{"a plane that keeps nothing empties it", {{0, 0, 1}, -0.6f}, 0.0, 0},
                      ClipCase{"a corner cut adds a triangle", {{0.57735027f, 0.57735027f, 0.57735027f}, 0.57735027f},
                               1.0 - 1.0 / 48.0, 7}),
    [](const auto& info) { return testing::CaseName(info.param.why); });

TEST(ConvexPolyhedron, FacesStayWoundOutwardAfterClipping) {
    ConvexPolyhedron cube = UnitCube();
    cube.Clip({Vec3{0.3f, 0.8f, -0.5f}.Normalized(), 0.1f});
    cube.Clip({Vec3{-0.6f, 0.2f, 0.7f}.Normalized(), 0.2f});
    ASSERT_FALSE(cube.IsEmpty());
    const Vec3 inside = cube.Centroid();
    for (const PolyhedronFace& face : cube.Faces()) {
        const Vec3& a = face.vertices[0];
        // Splits the face into a fan of triangles from its first vertex. A positive dot product
        // means that the triangle turns the same way as the stored normal.
        for (std::size_t i = 1; i + 1 < face.vertices.size(); ++i) {
            const Vec3 n = engine::Cross(face.vertices[i] - a, face.vertices[i + 1] - a);
            EXPECT_GT(engine::Dot(n, face.normal), 0.0f);
        }
        // The centroid of a convex solid lies strictly inside it, so an outward normal must point
        // away from it.
        EXPECT_LT(engine::Dot(face.normal, inside - a), 0.0f);
    }
}

}  // namespace
}  // namespace content
