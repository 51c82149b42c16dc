/*
 * Checks that the fracture splits a unit cube into named convex pieces that fill it exactly. Most
 * tests read one set of fragments built once for the suite, and look at its volumes, planes and
 * mesh data. Each mesh is stored around its own centre, so the tests add that centre back whenever
 * they need a position in the cube. The last tests build again with other options for the seed and
 * the piece count.
 */
#include "apps/content-builder/CubeFracture.h"

#include <gtest/gtest.h>

#include "MeshChecks.h"
#include "apps/content-builder/SeededRandom.h"
#include "engine/core/Log.h"

namespace content {
namespace {

using engine::Vec3;

class CubeFractureTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The tests share the result and must not change
    // it, or they would depend on their order.
    static void SetUpTestSuite() { fragments = new std::vector<CubeFragment>(CubeFracture::Build()); }
    static void TearDownTestSuite() { delete fragments; }

    // The fragment's face planes in the cube's frame, as (normal, offset) with
    // the inside where Dot(normal, p) <= offset.
    static std::vector<std::pair<Vec3, float>> Planes(const CubeFragment& f) {
        std::vector<std::pair<Vec3, float>> planes;
        for (std::size_t t = 0; t < f.mesh.TriangleCount(); ++t) {
            const Vec3 n = testing::WindingNormal(f.mesh, t);
            // A point on the triangle fixes the plane's offset, after the centre has moved it back
            // into the cube's frame. A face made of several triangles gives the same plane more
            // than once, which does not change the inside test.
            planes.push_back({n, engine::Dot(n, f.mesh.positions[f.mesh.indices[t * 3]] + f.centre)});
        }
        return planes;
    }

    static std::vector<CubeFragment>* fragments;
};

std::vector<CubeFragment>* CubeFractureTest::fragments = nullptr;

TEST_F(CubeFractureTest, MakesSevenPiecesNamedAsTheVoxelsExpect) {
    // The order counts as well as the names, since piece i is compared with entry i.
    const std::vector<std::string> expected = {"Cube_cell",     "Cube_cell.001", "Cube_cell.002", "Cube_cell.003",
                                               "Cube_cell.004", "Cube_cell.005", "Cube_cell.006"};
    ASSERT_EQ(fragments->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ((*fragments)[i].name, expected[i]);
}

TEST_F(CubeFractureTest, VolumesFillTheCube) {
    // Seven equal pieces would hold about 0.143 each, so the lower limit of 0.04 allows clearly
    // uneven pieces but no thin splinters.
    double total = 0.0;
    for (const CubeFragment& f : *fragments) {
        // No sliver: each piece holds a fair share of the cube.
        EXPECT_GT(f.volume, 0.04f) << f.name;
        total += f.volume;
    }
    // The sum alone could hide an overlap that makes up for a gap. The test with sampled points
    // further down tells the two apart.
    EXPECT_NEAR(total, 1.0, 1e-4);
}

TEST_F(CubeFractureTest, EveryFragmentIsConvex) {
    for (const CubeFragment& f : *fragments) {
        // A solid is convex when each of its corners lies on or behind each of its face planes.
        // The small tolerance takes up rounding for corners that lie on the plane itself.
        for (const auto& [normal, offset] : Planes(f))
            for (const Vec3& p : f.mesh.positions) EXPECT_LE(engine::Dot(normal, p + f.centre), offset + 1e-5f) << f.name;
    }
}

TEST_F(CubeFractureTest, CentresAndCornersLieInTheCube) {
    for (const CubeFragment& f : *fragments) {
        // A centre must be strictly inside the cube, while corners may lie on its surface.
        for (int axis = 0; axis < 3; ++axis) EXPECT_LT(std::abs(f.centre[axis]), 0.5f) << f.name;
        for (const Vec3& p : f.mesh.positions)
            for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(p[axis] + f.centre[axis]), 0.5f + 1e-5f) << f.name;
    }
}

TEST_F(CubeFractureTest, MeshIsClosedWoundOutwardAndCentredOnThePiece) {
    for (const CubeFragment& f : *fragments) {
        EXPECT_EQ(testing::SurfaceFault(f.mesh), "") << f.name;
        // The signed volume turns negative when the triangles are wound inward, so this checks the
        // winding along with the size.
        EXPECT_NEAR(testing::SignedVolume(f.mesh), f.volume, 1e-5) << f.name;
        // Vertices are relative to the piece's centre, so the centroid worked out from the mesh
        // must land on the origin.
        const Vec3 c = testing::SolidCentroid(f.mesh);
        EXPECT_NEAR(c.Magnitude(), 0.0f, 1e-4f) << f.name;
    }
}

TEST_F(CubeFractureTest, FlatNormalsFollowTheWindingAndUvsCoverTheFace) {
    for (const CubeFragment& f : *fragments) {
        // The loop below looks up normals by vertex index, so a shorter array has to stop the test
        // here.
        ASSERT_EQ(f.mesh.normals.size(), f.mesh.positions.size());
        ASSERT_EQ(f.mesh.uvs.size(), f.mesh.positions.size());
        for (std::size_t t = 0; t < f.mesh.TriangleCount(); ++t) {
            const Vec3 winding = testing::WindingNormal(f.mesh, t);
            // For unit vectors, 0.9999 allows less than one degree between the stored normal and
            // the triangle's own.
            for (int k = 0; k < 3; ++k)
                EXPECT_GT(engine::Dot(winding, f.mesh.normals[f.mesh.indices[t * 3 + k]]), 0.9999f) << f.name;
        }
        for (const engine::Vec2& uv : f.mesh.uvs) {
            EXPECT_GE(uv.x, -1e-5f);
            EXPECT_LE(uv.x, 1.0f + 1e-5f);
            EXPECT_GE(uv.y, -1e-5f);
            EXPECT_LE(uv.y, 1.0f + 1e-5f);
        }
    }
}

TEST_F(CubeFractureTest, PiecesNeitherOverlapNorLeaveGaps) {
    std::vector<std::vector<std::pair<Vec3, float>>> planes;
    // The planes are worked out once per piece, as the 2000 samples below all use them.
    for (const CubeFragment& f : *fragments) planes.push_back(Planes(f));
    // A fixed seed gives the same points on every run, so a failure can be repeated.
    SeededRandom random(7);
    for (int sample = 0; sample < 2000; ++sample) {
        const Vec3 p{static_cast<float>(random.Range(-0.5, 0.5)), static_cast<float>(random.Range(-0.5, 0.5)),
                     static_cast<float>(random.Range(-0.5, 0.5))};
        int holders = 0;
        for (const auto& piece : planes) {
            bool inside = true;
            // The comparison is strict, so a point exactly on a shared face would belong to
            // neither piece. A point drawn at random is very unlikely to land there.
            for (const auto& [normal, offset] : piece) inside = inside && engine::Dot(normal, p) < offset;
            holders += inside ? 1 : 0;
        }
        // No holder means a gap between the pieces, and two or more mean an overlap.
        EXPECT_EQ(holders, 1) << "at " << p.x << ", " << p.y << ", " << p.z;
    }
}

TEST_F(CubeFractureTest, SameSeedRebuildsTheSameFragments) {
    const std::vector<CubeFragment> again = CubeFracture::Build();
    ASSERT_EQ(again.size(), fragments->size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        // Compared without a tolerance, since the same seed must repeat the same arithmetic.
        EXPECT_EQ(again[i].centre, (*fragments)[i].centre);
        EXPECT_EQ(again[i].mesh.positions, (*fragments)[i].mesh.positions);
        EXPECT_EQ(again[i].mesh.indices, (*fragments)[i].mesh.indices);
    }
    CubeFractureOptions other;
    other.seed = 99;
    // A different seed has to move the first centre, which shows that the option is really used.
    EXPECT_NE(CubeFracture::Build(other)[0].centre, (*fragments)[0].centre);
}

TEST(CubeFracture, PieceNamesCountWithThreeDigits) {
    EXPECT_EQ(CubeFracture::PieceName(0), "Cube_cell");
    EXPECT_EQ(CubeFracture::PieceName(1), "Cube_cell.001");
    EXPECT_EQ(CubeFracture::PieceName(6), "Cube_cell.006");
    // Two digits still get padded to three, so 12 becomes .012.
    EXPECT_EQ(CubeFracture::PieceName(12), "Cube_cell.012");
}

TEST(CubeFracture, OnePieceIsTheWholeCube) {
    CubeFractureOptions one;
    one.pieceCount = 1;
    const std::vector<CubeFragment> pieces = CubeFracture::Build(one);
    ASSERT_EQ(pieces.size(), 1u);
    // With one piece there is nothing to cut, so the whole volume of 1 stays around the origin.
    EXPECT_NEAR(pieces[0].volume, 1.0f, 1e-6f);
    EXPECT_NEAR(pieces[0].centre.Magnitude(), 0.0f, 1e-6f);
}

TEST(CubeFracture, NoPiecesIsAnErrorNotACrash) {
    // The capture has to exist before Build runs, or the error message would be missed.
    engine::LogCapture log;
    CubeFractureOptions none;
    none.pieceCount = 0;
    EXPECT_TRUE(CubeFracture::Build(none).empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "piece count 0"));
}

}  // namespace
}  // namespace content
