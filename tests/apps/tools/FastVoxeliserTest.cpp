// The batch voxeliser against the step-by-step generator in a scene: the
// same cells in the same order, at the same positions, with the same grid
// indices and colours, bit for bit.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../game/tools/GeneratorScene.h"
#include "apps/voxel-tools/FastVoxeliser.h"
#include "apps/voxel-tools/SourceModel.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemy/Voxel.h"
#include "game/objectgenerator/VoxelModelGenerator.h"

using namespace engine;
using VoxelTools::FastVoxeliser;

namespace {

// Feeds the same mesh, texture and settings to the step-by-step generator and to the batch
// voxeliser, then compares the results cell by cell. Each case describes one model and its
// placing; the helpers below build the meshes and the texture, and the parameterised test does the
// comparison. A separate test at the end covers settings the batch voxeliser must refuse.
struct ModelCase {
    const char* name;
    // A function, not a finished mesh, so that models are loaded when a case runs and not while
    // the tests are being registered.
    std::function<std::shared_ptr<Mesh>()> mesh;
    Vec3 position;
    float scale;
    float voxelSize;
    int colorLevel;
    size_t minCells;  // so that no case passes by finding nothing
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

std::filesystem::path Models() {
    const char* env = std::getenv("VC_ASSETS_DIR");
    return std::filesystem::path(env ? env : "assets") / "Models";
}

// ASSERT macros cannot be used in a function that returns a value, so a failed load is recorded
// with ADD_FAILURE and a plain box is returned. The case still fails, but its caller has a mesh to
// go on with.
std::shared_ptr<Mesh> ProjectModel(const char* stem) {
    VoxelTools::SourceModel m;
    std::string error;
    if (!VoxelTools::SourceModelLoader::Load(Models() / (std::string(stem) + ".obj"), m, error)) {
        ADD_FAILURE() << error;
        return MeshBuilder().Box({0, 0, 0}, {1, 1, 1}, {0, 0}).Build();
    }
    return m.mesh;
}

// A texture with a different colour in every texel, so that any uv slip shows.
std::shared_ptr<Texture> Checker() {
    std::vector<Color> colors;
    // Red is the column and green the row, both in sevenths, which already makes every texel
    // unique. Texel 10 is column 2, row 1: (2/7, 1/7, 0.5).
    for (int i = 0; i < 64; ++i) colors.push_back(Color((i % 8) / 7.0f, (i / 8) / 7.0f, (i % 3) / 2.0f, 1));
    return MakeTexture(8, 8, colors);
}

// Both quads are wound to face out of the wedge: the slope up and towards -z, the floor down.
std::shared_ptr<Mesh> Sloped() {
    MeshBuilder b;
    // A ramp: only the slope and the floor, both open at the sides.
    b.Quad({0, 0, 0}, {0, 3, 4}, {5, 3, 4}, {5, 0, 0}, {0.3f, 0.7f});
    b.Quad({0, 0, 0}, {5, 0, 0}, {5, 0, 4}, {0, 0, 4}, {0.9f, 0.1f});
    return b.Build();
}

std::shared_ptr<Mesh> Textured(Vec3 lo, Vec3 hi) {
    // Each face its own texel region, so faces keep apart in the colours.
    MeshBuilder b;
    // In every quad the first edge crossed with the second points out of the box; here +z cross +x
    // gives +y. Keep that order when changing corners. On the 8-texel checker the six u values
    // fall in columns 0, 2, 4, 5, 7 and 1, so no two faces share one.
    b.Quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {0.1f, 0.1f});
    b.Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0.3f, 0.3f});
    b.Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {0.5f, 0.5f});
    b.Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {0.7f, 0.7f});
    b.Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0.9f, 0.9f});
    b.Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {0.2f, 0.8f});
    return b.Build();
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one GeneratorScene already supplies.
class FastAgainstStepByStep : public GeneratorScene, public ::testing::WithParamInterface<ModelCase> {};

}  // namespace

TEST_P(FastAgainstStepByStep, SameCellsPositionsIndicesAndColours) {
    const ModelCase& c = GetParam();
    auto mesh = c.mesh();
    auto texture = Checker();
    Place(mesh, texture, c.position, c.scale, c.voxelSize, c.colorLevel);
    RunAllSteps();
    const auto slow = LiveCells();

    VoxelTools::FastVoxeliseSettings s;
    s.position = c.position;
    s.scale = c.scale;
    s.voxelSize = c.voxelSize;
    s.colorLevel = c.colorLevel;
    // More than one thread, so that an order of cells depending on how the work is split would
    // show up against the generator's.
    s.threads = 3;
    VoxelTools::FastVoxelModel fast;
    std::string error;
    ASSERT_TRUE(FastVoxeliser::Voxelise(*mesh, *texture, s, fast, error)) << error;
    EXPECT_EQ(fast.maxVoxelCount, generator->maxVoxelCount);
    EXPECT_EQ(fast.gridCells, static_cast<size_t>(generator->currentVoxel));
    // Must stop the test on a mismatch, because the loop below indexes fast.cells up to the size
    // of slow.
    ASSERT_EQ(fast.cells.size(), slow.size()) << c.name;
    EXPECT_GE(slow.size(), c.minCells) << c.name;
    int differing = 0;
    for (size_t i = 0; i < slow.size(); ++i) {
        const Voxel* v = slow[i]->GetComponent<Voxel>();
        ASSERT_NE(v, nullptr);
        const bool same = slow[i]->Position() == fast.cells[i].position && v->index == fast.cells[i].index &&
                          v->color == fast.cells[i].color;
        // The count goes up for every differing cell, but only the first three are printed. With
        // ten wrong cells there are three detailed messages, and the check after the loop reports
        // 10.
        if (!same && differing++ < 3)
            ADD_FAILURE() << c.name << ": cell " << i << " differs (colour " << v->color.r << "," << v->color.g << ","
                          << v->color.b << "," << v->color.a << " against " << fast.cells[i].color.r << ","
                          << fast.cells[i].color.g << "," << fast.cells[i].color.b << "," << fast.cells[i].color.a << ")";
    }
    EXPECT_EQ(differing, 0) << c.name;
}

// The small boxes have minimums that can be worked out by hand. The thin wall is 4 by 4 and far
// thinner than a cell, yet must give a full layer of 16. The box 1.5 wide must give 2 x 3 x 3 =
// 18, so the column of cells it only half fills counts too. The box smaller than a cell must still
// give one.
INSTANTIATE_TEST_SUITE_P(
    Models, FastAgainstStepByStep,
    ::testing::Values(
        ModelCase{"House", [] { return ProjectModel("House"); }, {}, 14 / 0.95f, 1, 5, 600},
        ModelCase{"Barrel", [] { return ProjectModel("Barrel"); }, {}, 12, 1, 1, 500},
        ModelCase{"Mushroom", [] { return ProjectModel("Mushroom"); }, {1.25f, -3, 0.5f}, 13, 1, 3, 600},
        ModelCase{"StripedBall", [] { return ProjectModel("StripedBall"); }, {}, 11, 1, 5, 400},
        ModelCase{"Sphere with grazing rays", [] { return std::make_shared<Mesh>(Mesh::Sphere(20)); }, {}, 9, 1, 1, 300},
        ModelCase{"Half-size cells", [] { return std::make_shared<Mesh>(Mesh::Sphere(12)); }, {0.3f, 0.1f, 0}, 3, 0.5f, 1, 100},
        ModelCase{"Thin wall", [] { return Textured({0, 0, 0}, {4, 4, 0.05f}); }, {}, 1, 1, 1, 16},
        ModelCase{"Cell centres on a face", [] { return Textured({0, 0, 0}, {1.5f, 3, 3}); }, {}, 1, 1, 1, 18},
        ModelCase{"Smaller than one cell", [] { return Textured({0, 0, 0}, {0.8f, 0.7f, 0.9f}); }, {}, 1, 1, 1, 1},
        ModelCase{"Open ramp", Sloped, {}, 1, 1, 2, 30}),
    [](const ::testing::TestParamInfo<ModelCase>& info) {
        // Test names may not contain spaces or hyphens, so only letters and digits are kept:
        // "Half-size cells" becomes "Halfsizecells". Two cases must not become equal this way,
        // since names have to be unique within the suite.
        std::string n;
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
        return n;
    });

TEST(FastVoxeliser, RefusesAVoxelSizeOfZeroAndAGridPastTheLimit) {
    const auto mesh = MeshBuilder().Box({0, 0, 0}, {2, 2, 2}, {0, 0}).Build();
    const Texture texture;
    VoxelTools::FastVoxelModel out;
    std::string error;
    VoxelTools::FastVoxeliseSettings s;
    s.voxelSize = 0;
    EXPECT_FALSE(FastVoxeliser::Voxelise(*mesh, texture, s, out, error));
    EXPECT_NE(error.find("voxel size"), std::string::npos);
    s.voxelSize = -1;
    EXPECT_FALSE(FastVoxeliser::Voxelise(*mesh, texture, s, out, error));
    // A valid size, but far too fine: 1000 cells to a unit of length is a thousand million to a
    // cubic unit. The refusal must therefore speak of the limit and not of the voxel size.
    s.voxelSize = 1e-3f;
    EXPECT_FALSE(FastVoxeliser::Voxelise(*mesh, texture, s, out, error));
    EXPECT_NE(error.find("limit"), std::string::npos);
    // The same out went through all three calls, so none of the refusals may leave cells behind.
    EXPECT_TRUE(out.cells.empty());
}
