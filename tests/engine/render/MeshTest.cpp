/*
 * Checks Mesh from three sides: the built-in shapes, data handed to SetData, and files read by
 * FromObj. The file cases write their text to the temp directory first and load it back by path.
 * Cases that expect a refusal open a fresh LogCapture before the call, so the entries they look at
 * belong to that case alone.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The stream is a temporary, closed at the end of its statement, so the text is on disk before the
// path is returned. A file of the same name is overwritten.
std::string WriteFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("vc_mesh_test_" + name);
    std::ofstream(path) << text;
    return path.string();
}

TEST(Mesh, CubeIsAUnitCubeWithFourVerticesPerFace) {
    const Mesh cube = Mesh::Cube();
    EXPECT_EQ(cube.Shape(), MeshShape::UnitCube);
    // Six faces of four vertices make 24 and two triangles per face make 12. Corners can't be
    // shared between faces because each face needs its own normal.
    EXPECT_EQ(cube.Positions().size(), 24u);
    EXPECT_EQ(cube.TriangleCount(), 12u);
    EXPECT_EQ(cube.LocalBounds().min, (Vec3{-0.5f, -0.5f, -0.5f}));
    EXPECT_EQ(cube.LocalBounds().max, (Vec3{0.5f, 0.5f, 0.5f}));
    for (size_t i = 0; i < cube.Positions().size(); ++i) {
        // Each vertex lies on the face its normal names.
        EXPECT_FLOAT_EQ(Dot(cube.Positions()[i], cube.Normals()[i]), 0.5f);
        EXPECT_GE(cube.Uvs()[i].x, 0.0f);
        EXPECT_LE(cube.Uvs()[i].y, 1.0f);
    }
}

// Front faces wind clockwise in the left-handed world: the cross product of
// a triangle's edges points away from the outward normal.
TEST(Mesh, BuiltInMeshesWindTheirTrianglesAsFrontFaces) {
    struct Case {
        const char* name;
        Mesh mesh;
    };
    const Case cases[] = {{"cube", Mesh::Cube()}, {"sphere", Mesh::Sphere(16)}, {"quad", Mesh::Quad()}};
    for (const Case& c : cases) {
        const auto& p = c.mesh.Positions();
        const auto& n = c.mesh.Normals();
        const auto& idx = c.mesh.Indices();
        ASSERT_FALSE(idx.empty()) << c.name;
        for (size_t t = 0; t < idx.size(); t += 3) {
            const Vec3 cross = Cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
            // Only the sign of the dot product matters, so the sum of the corner normals needs no
            // scaling. The strict comparison also fails a triangle without area, whose cross
            // product is zero.
            const Vec3 normal = n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]];
            ASSERT_LT(Dot(cross, normal), 0.0f) << c.name << " triangle " << t / 3;
        }
    }
}

TEST(Mesh, SphereHasDiameterOneAndClampsTooFewSegments) {
    const Mesh sphere = Mesh::Sphere(24);
    EXPECT_NEAR(sphere.LocalBounds().Size().y, 1.0f, 1e-5f);
    for (const Vec3& p : sphere.Positions()) EXPECT_NEAR(p.Magnitude(), 0.5f, 1e-5f);
    // Zero segments must still give a mesh with triangles.
    EXPECT_GT(Mesh::Sphere(0).TriangleCount(), 0u);
}

TEST(Mesh, CopiesAreIndependentAndGetTheirOwnIdentity) {
    const Mesh a = Mesh::Cube();
    const Mesh b = a;
    EXPECT_NE(a.Id(), b.Id());
    EXPECT_EQ(b.TriangleCount(), a.TriangleCount());
    EXPECT_EQ(b.Shape(), MeshShape::UnitCube);
}

TEST(Mesh, SetDataRejectsInconsistentArraysAndKeepsTheOldData) {
    struct Case {
        const char* why;
        std::vector<Vec3> normals;
        std::vector<std::uint32_t> indices;
    };
    // Three positions go in below, so index 3 is one past the end, two indices leave a triangle
    // open, and one normal can't serve three vertices.
    const Case cases[] = {
        {"index out of range", {}, {0, 1, 3}},
        {"not whole triangles", {}, {0, 1}},
        {"normals of another count", {{0, 0, 1}}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Mesh mesh = Mesh::Quad();
        const auto version = mesh.Version();
        EXPECT_FALSE(mesh.SetData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, c.normals, {}, c.indices)) << c.why;
        // The quad has two triangles and the refused data at most one, so a partial overwrite
        // would show here.
        EXPECT_EQ(mesh.TriangleCount(), 2u) << c.why;
        EXPECT_EQ(mesh.Version(), version) << c.why;
        EXPECT_EQ(log.Entries().size(), 1u) << c.why;
    }
}

TEST(Mesh, SetDataWithoutNormalsDerivesThemFromTheWinding) {
    Mesh mesh;
    // Front-facing towards -z, like Mesh::Quad.
    ASSERT_TRUE(mesh.SetData({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}}, {}, {}, {0, 1, 2}));
    // The edges (2, 0, 0) and (0, 2, 0) have the cross product (0, 0, 4), and the outward normal
    // is the opposite direction, (0, 0, -1).
    for (const Vec3& n : mesh.Normals()) EXPECT_EQ(n, (Vec3{0, 0, -1}));
    EXPECT_EQ(mesh.Shape(), MeshShape::General);
}

TEST(Mesh, FromObjTriangulatesAndMergesShapesTwoSided) {
    // OBJ indices start at 1 and run on across objects, so "5 6 7" names the second object's
    // vertices. The four-cornered face splits into two triangles, which makes three in all.
    const std::string path = WriteFile("quad.obj",
                                       "o first\n"
                                       "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                       "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                       "f 1/1 2/2 3/3 4/4\n"
                                       "o second\n"
                                       "v 0 0 2\nv 1 0 2\nv 0 1 2\n"
                                       "f 5 6 7\n");
    const auto mesh = Mesh::FromObj(path);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->TriangleCount(), 3u);
    EXPECT_EQ(mesh->Sides(), MeshSides::TwoSided);
    EXPECT_EQ(mesh->LocalBounds().max, (Vec3{1, 1, 2}));
    // The corner is found by its position, so the test doesn't depend on the order in which the
    // loader stores vertices.
    for (size_t i = 0; i < mesh->Positions().size(); ++i) {
        if (mesh->Positions()[i] == Vec3{1, 1, 0}) {
            EXPECT_EQ(mesh->Uvs()[i], (Vec2{1, 1}));
        }
    }
    EXPECT_EQ(mesh->Normals().size(), mesh->Positions().size());
}

TEST(Mesh, FromObjGivesNullAndAnErrorForBadFiles) {
    struct Case {
        const char* why;
        std::string path;
    };
    // The noise string is given an explicit length because it holds a zero byte, where a plain
    // literal would be cut short.
    const Case cases[] = {
        {"missing file", "/nonexistent/dir/none.obj"},
        {"no faces", WriteFile("empty.obj", "v 0 0 0\nv 1 0 0\n")},
        {"face on a missing vertex", WriteFile("dangling.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n")},
        {"binary noise", WriteFile("noise.obj", std::string("\x01\xff\x00garbage f f f\n", 18))},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Mesh::FromObj(c.path), nullptr) << c.why;
        bool error = false;
        for (const LogEntry& e : log.Entries()) error = error || e.level == LogLevel::Error;
        EXPECT_TRUE(error) << c.why;
    }
}

}  // namespace
}  // namespace engine
