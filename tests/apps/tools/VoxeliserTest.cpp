/*
 * Runs the voxeliser on small meshes whose right answer can be worked out beforehand, and compares
 * grid size, cell count, order and colour. The box meshes give each face its own colour strip, so
 * a cell's colour tells which face it came from. Parameterised tests repeat the cube at several
 * resolutions, and a table of bad input checks that the result is empty and the log says why. The
 * procedural models are held only to bounds on cell count and palette size.
 */
#include "apps/content-builder/Voxeliser.h"

#include <gtest/gtest.h>

#include "CaseName.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "apps/content-builder/ProceduralModel.h"
#include "engine/core/Log.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// One colour per cube face, in the order the faces are built below: +x, -x, +y, -y, +z, -z.
const Color kFaceColours[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};

// A texture of six vertical strips, one per face colour.
Image StripTexture() {
    Image image(60, 4);
    // Truncating uv.x * 6 picks the strip: 0.55 gives 3.3 and so strip 3. The cap at 5 keeps uv.x
    // = 1, which gives 6, inside the array.
    image.Paint([](const Vec2& uv) { return kFaceColours[std::min(5, static_cast<int>(uv.x * 6))]; });
    return image;
}

// The corners must go counter-clockwise as seen from outside, because the normal and the winding
// both follow from their order. For the +x face, b - a is +y and c - a is +y+z, whose cross
// product points along +x.
void AddQuad(MeshData& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, int strip) {
    // Taken before the pushes, so the indices name this quad's own corners: a box's second quad
    // has base 4 and uses 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    // Keeps a fifth of a strip away from both borders: strip 2 spans u 0.367 to 0.467, well inside
    // its own 0.333 to 0.5, so its colour does not mix with a neighbour's.
    const float u0 = (strip + 0.2f) / 6.0f, u1 = (strip + 0.8f) / 6.0f;
    const Vec3 n = engine::Cross(b - a, c - a).Normalized();
    for (const auto& [p, uv] : {std::pair{a, Vec2{u0, 0.2f}}, std::pair{b, Vec2{u1, 0.2f}}, std::pair{c, Vec2{u1, 0.8f}},
                                std::pair{d, Vec2{u0, 0.8f}}}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv);
    }
    // Split along a -> c: rays through that diagonal cross an edge two triangles share.
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// An axis-aligned box, each face mapped into its own strip of StripTexture.
MeshData BoxMesh(const Vec3& lo, const Vec3& hi) {
    MeshData m;
    AddQuad(m, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, 0);
    AddQuad(m, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, 1);
    AddQuad(m, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, 2);
    AddQuad(m, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, 3);
    AddQuad(m, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, 4);
    AddQuad(m, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, 5);
    return m;
}

MeshData UnitCube() { return BoxMesh({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}); }

VoxeliseOptions Options(int resolution, VoxelFill fill, int paletteSize = 0) {
    VoxeliseOptions o;
    o.resolution = resolution;
    o.fill = fill;
    o.paletteSize = paletteSize;
    return o;
}

// Points into model.cells, so the model must outlive the result. Gives null for an empty cell,
// which callers assert on before reading the colour.
const VoxelCell* Find(const VoxelModel& model, GridIndex index) {
    for (const VoxelCell& c : model.cells)
        if (c.index == index) return &c;
    return nullptr;
}

class VoxeliserCube : public ::testing::TestWithParam<int> {};

TEST_P(VoxeliserCube, SolidFillsEveryCell) {
    const int n = GetParam();
    const VoxelModel model = Voxeliser::Voxelise(UnitCube(), StripTexture(), Options(n, VoxelFill::Solid));
    EXPECT_EQ(model.size, (GridIndex{n, n, n}));
    EXPECT_EQ(model.cells.size(), static_cast<std::size_t>(n * n * n));
    EXPECT_FLOAT_EQ(model.cellSize, 1.0f / n);
}

TEST_P(VoxeliserCube, ShellKeepsOnlyTheOuterLayer) {
    const int n = GetParam();
    const VoxelModel model = Voxeliser::Voxelise(UnitCube(), StripTexture(), Options(n, VoxelFill::Shell));
    // For n = 5 the hollow is 3 cells wide, leaving 125 - 27 = 98. Without the clamp, n = 1 would
    // give an inner side of -1 and the count would come out as 2.
    const int inner = std::max(0, n - 2);
    EXPECT_EQ(model.cells.size(), static_cast<std::size_t>(n * n * n - inner * inner * inner));
    for (const VoxelCell& c : model.cells) {
        const bool outer = std::min({c.index.x, c.index.y, c.index.z}) == 0 ||
                           std::max({c.index.x, c.index.y, c.index.z}) == n - 1;
        EXPECT_TRUE(outer);
    }
}

// Odd sizes put a column of cell centres on every face's diagonal and through the middle.
INSTANTIATE_TEST_SUITE_P(Resolutions, VoxeliserCube, ::testing::Values(1, 2, 3, 5, 8, 11));

TEST(Voxeliser, CellsAreOrderedAndInsideTheGrid) {
    const VoxelModel model = Voxeliser::Voxelise(UnitCube(), StripTexture(), Options(4, VoxelFill::Solid));
    for (std::size_t i = 1; i < model.cells.size(); ++i) {
        const GridIndex& a = model.cells[i - 1].index;
        const GridIndex& b = model.cells[i].index;
        // x runs fastest and z slowest; the strict comparison also rules out the same cell
        // appearing twice.
        EXPECT_LT(std::tie(a.z, a.y, a.x), std::tie(b.z, b.y, b.x));
    }
    const Vec3 first = model.CellCentre({0, 0, 0});
    EXPECT_NEAR(first.x, -0.375f, 1e-6f);
    EXPECT_NEAR(first.y, -0.375f, 1e-6f);
    EXPECT_NEAR(first.z, -0.375f, 1e-6f);
}

TEST(Voxeliser, ResolutionCountsAlongTheLongestSide) {
    // The longest side is cut into 8 cells of 0.25, so the others get 1 / 0.25 = 4 and 0.5 / 0.25
    // = 2.
    const MeshData slab = BoxMesh({0, 0, 0}, {2.0f, 1.0f, 0.5f});
    const VoxelModel model = Voxeliser::Voxelise(slab, StripTexture(), Options(8, VoxelFill::Solid));
    EXPECT_EQ(model.size, (GridIndex{8, 4, 2}));
    EXPECT_EQ(model.cells.size(), 64u);
}

TEST(Voxeliser, CountsCellsInsideAPointedShape) {
    // An octahedron |x| + |y| + |z| <= 1: its apexes and edges sit on columns
    // of cell centres, so crossings through shared vertices must count once.
    MeshData m;
    const Vec3 apex[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& p : apex) {
        m.positions.push_back(p);
        m.normals.push_back(p);
        m.uvs.push_back({0.5f, 0.5f});
    }
    for (const int sx : {0, 1})
        for (const int sy : {2, 3})
            for (const int sz : {4, 5}) {
                // Outward winding flips with each negative axis.
                const bool flip = ((sx == 1) != (sy == 3)) != (sz == 5);
                const auto a = static_cast<std::uint32_t>(sx), b = static_cast<std::uint32_t>(sy),
                           c = static_cast<std::uint32_t>(sz);
                // With no negative axis, a, b, c winds outward. Mirroring one axis reverses that
                // and mirroring a second restores it, so an odd number of negatives swaps b and c.
                if (flip) m.indices.insert(m.indices.end(), {a, c, b});
                else m.indices.insert(m.indices.end(), {a, b, c});
            }
    // Odd sizes make each centre coordinate a multiple of 2 / n, so the sum below is never exactly
    // 1 and no centre lies on the surface. For n = 5 the sum can be at most 0.8, which 1 + 6 + 18
    // = 25 centres meet.
    for (const int n : {5, 7, 9}) {
        const VoxelModel model = Voxeliser::Voxelise(m, StripTexture(), Options(n, VoxelFill::Solid));
        std::size_t expected = 0;
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    const Vec3 c = model.CellCentre({x, y, z});
                    expected += std::abs(c.x) + std::abs(c.y) + std::abs(c.z) < 1.0f ? 1 : 0;
                }
        EXPECT_EQ(model.cells.size(), expected) << "resolution " << n;
    }
}

TEST(Voxeliser, ColoursComeFromTheNearestFace) {
    // The middle cell of a 5 by 5 side is nearest to one face only; a cell on an edge is equally
    // near two.
    const int n = 5, mid = 2;
    const VoxelModel model = Voxeliser::Voxelise(UnitCube(), StripTexture(), Options(n, VoxelFill::Shell));
    const GridIndex faceCentres[6] = {{n - 1, mid, mid}, {0, mid, mid}, {mid, n - 1, mid},
                                      {mid, 0, mid},     {mid, mid, n - 1}, {mid, mid, 0}};
    for (int face = 0; face < 6; ++face) {
        const VoxelCell* cell = Find(model, faceCentres[face]);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->color, kFaceColours[face]) << "face " << face;
    }
    for (const VoxelCell& c : model.cells)
        EXPECT_NE(std::find(std::begin(kFaceColours), std::end(kFaceColours), c.color), std::end(kFaceColours));
}

TEST(Voxeliser, PaletteSizeIsKept) {
    for (const int k : {1, 4, 5}) {
        const VoxelModel model = Voxeliser::Voxelise(UnitCube(), StripTexture(), Options(6, VoxelFill::Shell, k));
        EXPECT_EQ(model.palette.size(), static_cast<std::size_t>(k));
        for (const VoxelCell& c : model.cells)
            EXPECT_NE(std::find(model.palette.begin(), model.palette.end(), c.color), model.palette.end());
    }
}

TEST(Voxeliser, AGivenPaletteTakesTheNearestEntry) {
    VoxeliseOptions options = Options(4, VoxelFill::Shell);
    // Neither entry equals a face colour: pure red is 0.03 from the first in squared RGB distance
    // and 1.63 from the second, and pure blue the reverse.
    options.palette = {{0.9f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.9f}};
    const VoxelModel model = Voxeliser::Voxelise(UnitCube(), StripTexture(), options);
    const VoxelCell* right = Find(model, {3, 1, 1});  // +x is pure red
    const VoxelCell* top = Find(model, {1, 3, 1});    // +y is pure blue
    ASSERT_NE(right, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(right->color, options.palette[0]);
    EXPECT_EQ(top->color, options.palette[1]);
}

TEST(Voxeliser, ModelsBecomeRecognisableTargets) {
    for (const TexturedModel& model : ProceduralModel::All()) {
        VoxeliseOptions options = Options(16, VoxelFill::Shell, 6);
        const VoxelModel voxels = Voxeliser::Voxelise(model.mesh, model.texture, options);
        EXPECT_GT(voxels.cells.size(), 300u) << model.name;
        EXPECT_GE(voxels.palette.size(), 3u) << model.name;
        EXPECT_LE(voxels.palette.size(), 6u) << model.name;
    }
    // A ball of 16 cells across holds about a sphere's share of the 16^3 box.
    const TexturedModel ball = ProceduralModel::StripedBall();
    const VoxelModel solid = Voxeliser::Voxelise(ball.mesh, ball.texture, Options(16, VoxelFill::Solid));
    // A sphere fills pi / 6 of its bounding cube, about 2145 of 4096 cells; the 5% margin allows
    // roughly 2038 to 2252.
    const double sphere = 3.14159265 / 6.0 * 16 * 16 * 16;
    EXPECT_NEAR(static_cast<double>(solid.cells.size()), sphere, sphere * 0.05);
}

struct BadInput {
    const char* why;
    MeshData mesh;
    int resolution;
    const char* logged;
};

// gtest finds this through the argument's namespace, so it must stay beside BadInput; a failure
// then prints the reason and not the struct's raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.why; }

class VoxeliserBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(VoxeliserBadInput, GivesAnEmptyModelAndSaysWhy) {
    engine::LogCapture log;
    const VoxelModel model =
        Voxeliser::Voxelise(GetParam().mesh, StripTexture(), Options(GetParam().resolution, VoxelFill::Solid));
    EXPECT_TRUE(model.cells.empty()) << GetParam().why;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().logged)) << GetParam().why;
}

// Replaces one corner of the cube's second triangle, so the index count stays right and just the
// range is wrong: the cube has vertices 0 to 23.
MeshData WithIndex(std::uint32_t bad) {
    MeshData m = UnitCube();
    m.indices[4] = bad;
    return m;
}

// Index count and range are right here, but all three corners coincide, so there is no longest
// side to divide into cells.
MeshData Flat() {
    MeshData m;
    m.positions = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    m.indices = {0, 1, 2};
    return m;
}

INSTANTIATE_TEST_SUITE_P(Cases, VoxeliserBadInput,
                         ::testing::Values(BadInput{"no triangles", MeshData{}, 8, "not whole triangles"},
                                           BadInput{"an index past the end", WithIndex(999), 8, "index 999 is past"},
                                           BadInput{"a mesh of one point", Flat(), 8, "no extent"},
                                           BadInput{"no cells asked for", UnitCube(), 0, "resolution 0"}),
    [](const auto& info) { return testing::CaseName(info.param.why); });

}  // namespace
}  // namespace content
