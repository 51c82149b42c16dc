// Cell colours from the source model's texture: the Part's two-direction cases.
#include <gtest/gtest.h>

#include "GeneratorScene.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/objectgenerator/VoxelPreProcessor.h"

using namespace engine;
using ObjectGenerator::VoxelPreProcessor;

namespace {

const Color kRedTexel(1, 0, 0, 1), kWhiteTexel(1, 1, 1, 1);

}  // namespace

// Sets up one cell with hand-written directions, so that ChangeColor can be tested alone without
// pressing through the generator's steps.
class PreProcessor : public GeneratorScene {
protected:
    // Source surfaces half a unit above the cell (facing up) and, when asked,
    // half a unit below it (facing down); the cell sits at the origin.
    VoxelPreProcessor& Cell(Color above, const Color* below) {
        MeshBuilder b;
        // The uv picks the texel: 0.25 x 2 = 0.5 truncates to column 0 for the upper surface, and
        // 0.75 x 2 = 1.5 to column 1 for the lower one.
        b.Quad({-2, 0.5f, -2}, {-2, 0.5f, 2}, {2, 0.5f, 2}, {2, 0.5f, -2}, {0.25f, 0.5f});
        if (below) b.Quad({-2, -0.5f, -2}, {2, -0.5f, -2}, {2, -0.5f, 2}, {-2, -0.5f, 2}, {0.75f, 0.5f});
        Place(b.Build(), MakeTexture(2, 1, {above, below ? *below : above}));
        SceneObject& cell = engine.CreateObject("Cell");
        cell.AddComponent<MeshRenderer>();
        auto& pre = cell.AddComponent<VoxelPreProcessor>();
        // Both directions are listed even when there is no lower surface; the downward ray then
        // misses, which is the case the averaging tests need.
        pre.touchingDirections = {{0, 1, 0}, {0, -1, 0}};
        return pre;
    }
    Color Painted(VoxelPreProcessor& pre) { return pre.Owner().GetComponent<MeshRenderer>()->GetMaterial().color; }
};

// With bothRed the two directions each find red; without it the upward one finds white and the
// downward one finds nothing.
struct TwoDirectionCase {
    const char* why;
    bool bothRed;
    int colorLevel;
    Color expected;
};

class PreProcessorCases : public PreProcessor, public ::testing::WithParamInterface<TwoDirectionCase> {};

TEST_P(PreProcessorCases, AveragesOverEveryDirectionMissesIncluded) {
    const TwoDirectionCase& c = GetParam();
    VoxelPreProcessor& pre = c.bothRed ? Cell(kRedTexel, &kRedTexel) : Cell(kWhiteTexel, nullptr);
    // The sum is divided by the number of directions, not of hits, and a miss adds zero to all
    // four channels: white and a miss give (1 + 0) / 2 = 0.5, alpha included.
    pre.ChangeColor(c.colorLevel);
    EXPECT_EQ(Painted(pre), c.expected) << c.why;
}

// Quantising comes after averaging. The mean 0.5 at two levels is 0.5 x 1 = 0.5, a tie that goes
// to the even 0, while at three levels 0.5 x 2 = 1 needs no rounding and gives back 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreProcessorCases,
    ::testing::Values(TwoDirectionCase{"red twice, unquantised", true, 1, Color(1, 0, 0, 1)},
                      TwoDirectionCase{"red twice, two levels", true, 2, Color(1, 0, 0, 1)},
                      TwoDirectionCase{"red twice, three levels", true, 3, Color(1, 0, 0, 1)},
                      TwoDirectionCase{"white and a miss, unquantised", false, 1, Color(0.5f, 0.5f, 0.5f, 0.5f)},
                      TwoDirectionCase{"white and a miss, halves to even at two levels", false, 2, Color(0, 0, 0, 0)},
                      TwoDirectionCase{"white and a miss, three levels keep the half", false, 3,
                                       Color(0.5f, 0.5f, 0.5f, 0.5f)}));

TEST_F(PreProcessor, LogsTheColourAndSamplesOnlyTheOriginalModelLayer) {
    VoxelPreProcessor& pre = Cell(kRedTexel, &kRedTexel);
    // A green surface nearer to the cell, on the default layer: the colour rays look past it.
    SceneObject& decoy = engine.CreateObject("Decoy");
    auto mesh = MeshBuilder().Quad({-2, 0.75f, -2}, {-2, 0.75f, 2}, {2, 0.75f, 2}, {2, 0.75f, -2}, {0.5f, 0.5f}).Build();
    // The decoy gets a textured renderer as well as a collider, so that a ray which took it for
    // the source would have a green texel to read.
    auto& r = decoy.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    auto material = std::make_shared<Material>();
    material->texture = MakeTexture(1, 1, {Color(0, 1, 0, 1)});
    r.SetSharedMaterial(material);
    decoy.AddComponent<MeshCollider>().SetMesh(mesh);
    pre.ChangeColor(1);
    EXPECT_EQ(Painted(pre), Color(1, 0, 0, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Color = RGBA(1.000, 0.000, 0.000, 1.000)"));
}

TEST_F(PreProcessor, ColourRaysReachOneWorldUnitWhateverTheCellSize) {
    VoxelPreProcessor& pre = Cell(kRedTexel, &kRedTexel);
    pre.Owner().SetLocalScale({0.1f, 0.1f, 0.1f});
    pre.Owner().SetLocalPosition({0, -0.45f, 0});  // 0.95 below the upper surface: still reached
    // One direction only, so the result is either that ray's full colour or nothing, with no
    // second hit to blend in.
    pre.touchingDirections = {{0, 1, 0}};
    pre.ChangeColor(1);
    EXPECT_EQ(Painted(pre), Color(1, 0, 0, 1));
    pre.Owner().SetLocalPosition({0, -0.55f, 0});  // one unit up is still below the upper surface
    pre.ChangeColor(1);
    // The upper surface is now 1.05 away, out of reach. The lower one, at -0.5, lies 0.05 above
    // the cell and must not be read through this direction either, or the result would be red.
    EXPECT_EQ(Painted(pre), Color(0, 0, 0, 0));
}

struct TexelCase {
    const char* why;
    Vec2 uv;
    int expectedColumn, expectedRow;
};

class TexelReads : public ::testing::TestWithParam<TexelCase> {};

TEST_P(TexelReads, TruncateAndStayInsideTheImage) {
    // A 4 x 2 texture whose texel (x, y) has red x/4 and green y/2.
    Texture t(4, 2);
    // The eight texels all differ in colour, so an equal colour proves that both the column and
    // the row are right.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) t.SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0, 1));
    const TexelCase& c = GetParam();
    EXPECT_EQ(VoxelPreProcessor::ReadTexel(t, c.uv), t.GetPixel(c.expectedColumn, c.expectedRow)) << c.why;
}

// In the 4 x 2 image, 0.3 x 4 = 1.2 gives column 1 and 0.4999 x 4 = 1.9996 still gives 1. A
// coordinate of 1 would give column 4 and row 2, one past the end, and is held at 3 and 1. -0.01 x
// 4 = -0.04 truncates towards zero, where rounding down would give -1.
INSTANTIATE_TEST_SUITE_P(Cases, TexelReads,
                         ::testing::Values(TexelCase{"inside a texel", {0.3f, 0.2f}, 1, 0},
                                           TexelCase{"just below a texel edge truncates down", {0.4999f, 0.4999f}, 1, 0},
                                           TexelCase{"exactly on a texel edge", {0.5f, 0.5f}, 2, 1},
                                           TexelCase{"a coordinate of exactly 1 reads the last texel", {1.0f, 1.0f}, 3, 1},
                                           TexelCase{"slightly negative truncates to 0", {-0.01f, -0.01f}, 0, 0}));

struct QuantiseCase {
    float channel;
    int colorLevel;
    float expected;
};

class Quantising : public ::testing::TestWithParam<QuantiseCase> {};

TEST_P(Quantising, RoundsToTheLevelsWithHalvesToEven) {
    const QuantiseCase& c = GetParam();
    // The same value goes into all four channels, to show that alpha is quantised like the
    // colours.
    const Color q = VoxelPreProcessor::Quantise(Color(c.channel, c.channel, c.channel, c.channel), c.colorLevel);
    EXPECT_EQ(q.r, c.expected);
    EXPECT_EQ(q.a, c.expected);
}

// Levels 1 and 0 return the input, as there is no step of 1 / (n - 1) to round to. Five levels
// have steps of 0.25: 0.625 x 4 = 2.5 goes to the even 2 and gives 0.5, but 0.875 x 4 = 3.5 goes
// to the even 4 and gives 1. Off a tie the nearest wins, 0.7 x 4 = 2.8 giving 3, so 0.75.
INSTANTIATE_TEST_SUITE_P(Cases, Quantising,
                         ::testing::Values(QuantiseCase{0.3f, 1, 0.3f}, QuantiseCase{0.3f, 0, 0.3f},
                                           QuantiseCase{0.5f, 2, 0.0f}, QuantiseCase{0.51f, 2, 1.0f},
                                           QuantiseCase{0.625f, 5, 0.5f}, QuantiseCase{0.875f, 5, 1.0f},
                                           QuantiseCase{0.6f, 5, 0.5f}, QuantiseCase{0.7f, 5, 0.75f}));
