// The generator's steps on small boxes whose every cell can be reasoned out.
#include <gtest/gtest.h>

#include "GeneratorScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/Voxel.h"
#include "game/objectgenerator/VoxelModelGenerator.h"
#include "game/objectgenerator/VoxelPreProcessor.h"

using namespace engine;
using ObjectGenerator::VoxelPreProcessor;

namespace {

// Gives all corners the same uv, so the whole box reads one spot of its texture. With a one-texel
// texture from Plain the faces share one colour, and a cell that averages over several faces still
// ends up with exactly that colour.
std::shared_ptr<Mesh> Box(Vec3 lo, Vec3 hi) { return MeshBuilder().Box(lo, hi, {0.5f, 0.5f}).Build(); }
// With a single texel any uv reads this colour, because ReadTexel keeps its result inside the
// image.
std::shared_ptr<Texture> Plain(Color c) { return MakeTexture(1, 1, {c}); }

// Collects all Voxel components instead of asking for one, since GetComponent could not tell a
// single Voxel from one that a repeated last step had added twice.
int VoxelCount(const SceneObject& o) {
    std::vector<Voxel*> v;
    o.GetComponents(v);
    return static_cast<int>(v.size());
}

}  // namespace

using Generator = GeneratorScene;

// The two counters measure different things. maxVoxelCount is the volume of the bounds in world
// units, 2 x 1 x 1 = 2, whatever the voxel size; currentVoxel counts the grid positions walked, (2
// / 0.5) x (1 / 0.5) x (1 / 0.5) = 4 x 2 x 2 = 16, so it can exceed the first.
TEST_F(Generator, BoxOfTwoByOneByOneAtHalfSizeFillsSixteenCellsAndCountsItsVolume) {
    Place(Box({0, 0, 0}, {2, 1, 1}), Plain(Color::White()), {}, 1.0f, 0.5f);
    EXPECT_EQ(generator->maxVoxelCount, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "BB: (2.00, 1.00, 1.00) => Max. voxel count: 2"));
    Press(Key::Return);
    EXPECT_EQ(generator->currentVoxel, 16);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "큐브 생성 시작"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "외부 복셀 제거 준비 완료"));
}

TEST_F(Generator, ProgressIsLoggedEveryHundredCells) {
    Place(Box({0, 0, 0}, {6, 6, 6}), Plain(Color::White()));
    Press(Key::Return);
    // 6 x 6 x 6 positions, counted whether or not their cells stay. Progress lines come at
    // multiples of 100, so the end of the walk at 216 gets none.
    EXPECT_EQ(generator->currentVoxel, 216);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Create voxel: 100 / 216"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Create voxel: 200 / 216"));
    EXPECT_EQ(log.Count(LogLevel::Info, "Create voxel: 216 / 216"), 0);
}

// Each press runs one step and announces that the next is ready, so the test checks that the next
// step's start message stays absent until its own press. The Korean messages say, in order:
// removal of outer voxels starts, colouring is ready, colouring starts, voxel initialisation is
// ready, voxel object finished.
TEST_F(Generator, FivePressesRunTheFourStepsThenTheLastAgainWithoutDoubling) {
    Place(Box({0, 0, 0}, {3, 3, 3}), Plain(Color(1, 0, 0)));
    Press(Key::Return);
    EXPECT_TRUE(generator->_insideCheckReady);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "외부 복셀 제거 시작"));
    Press(Key::Return);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "외부 복셀 제거 시작"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "색깔 지정 준비 완료"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "색깔 지정 시작"));
    Press(Key::Return);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "색깔 지정 시작"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "복셀 초기화 준비 완료"));
    EXPECT_EQ(log.Count(LogLevel::Info, "복셀 오브젝트 생성 완료"), 0);
    Press(Key::Return);
    EXPECT_EQ(log.Count(LogLevel::Info, "복셀 오브젝트 생성 완료"), 1);
    // There is no fifth step, so this press runs the fourth again. The finishing message may come
    // twice, but what the step adds must not: one Voxel on a cell, one EnemyData and one set of
    // sections on the parent.
    Press(Key::Return);
    EXPECT_EQ(log.Count(LogLevel::Info, "복셀 오브젝트 생성 완료"), 2);
    for (SceneObject* cell : LiveCells()) {
        EXPECT_EQ(VoxelCount(*cell), 1);
        // The pre-processor only serves the steps and must be gone from a finished cell.
        EXPECT_EQ(cell->GetComponent<VoxelPreProcessor>(), nullptr);
    }
    std::vector<EnemyData*> data;
    Cells().GetComponents(data);
    ASSERT_EQ(data.size(), 1u);
    ASSERT_NE(Cells().GetComponent<Enemy>(), nullptr);
    // The Enemy has to refer to the EnemyData on its own object, not to a copy or to one left from
    // the run before.
    EXPECT_EQ(Cells().GetComponent<Enemy>()->data.Get(), data[0]);
    EXPECT_EQ(data[0]->Sections.size(), 1u);  // one red cluster, built once
}

TEST_F(Generator, CellsThatTouchNothingGoInStepOneAndAreNeverColoured) {
    Place(Box({0, 0, 0}, {3, 3, 3}), Plain(Color(1, 0, 0)));
    Press(Key::Return);
    // The middle cell's rays end before any face: only the 26 around it stay.
    const auto cells = LiveCells();
    // 3 x 3 x 3 = 27 cells less the middle one, whose centre is 1.5 from each face; the centres of
    // the others are 0.5 from at least one face.
    ASSERT_EQ(cells.size(), 26u);
    for (SceneObject* c : cells) EXPECT_NE(c->Position(), (Vec3{1.5f, 1.5f, 1.5f}));
    Press(Key::Return);
    Press(Key::Return);
    // One line is logged per coloured cell, so 26 shows both that the middle cell was never
    // coloured and that step two took away no surface cell before step three.
    EXPECT_EQ(log.Count(LogLevel::Info, "Color = RGBA(1.000, 0.000, 0.000, 1.000)"), 26);
}

TEST_F(Generator, TouchingDirectionsListEveryFaceReachedInTheTestOrder) {
    Place(Box({0, 0, 0}, {3, 3, 3}), Plain(Color::White()));
    Press(Key::Return);
    // The first cell (x, then y, then z outermost) is the corner at the minimum.
    SceneObject& corner = Cells().Child(0);
    // A cell sits at the middle of its grid box, so the first one is half a voxel in from the
    // minimum corner.
    EXPECT_EQ(corner.Position(), (Vec3{0.5f, 0.5f, 0.5f}));
    const auto& d = corner.GetComponent<VoxelPreProcessor>()->touchingDirections;
    // The three faces at 0 are half a unit from this cell and the three at 3 are 2.5 away, so only
    // the minimum side is listed. The order is checked too: y before x before z.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0], (Vec3{0, -1, 0}));
    EXPECT_EQ(d[1], (Vec3{-1, 0, 0}));
    EXPECT_EQ(d[2], (Vec3{0, 0, -1}));
    // The sensitivity factor shrank nothing here (1), and the collider is back to 1 after step 4.
    EXPECT_EQ(corner.GetComponent<BoxCollider>()->Size(), (Vec3{1, 1, 1}));
}

TEST_F(Generator, SensitivityScalesTheCellCollidersUntilTheLastStep) {
    auto& g = Place(Box({0, 0, 0}, {2, 2, 2}), Plain(Color::White()));
    // Must be set before the first press, because step one already gives the cells their scaled
    // colliders.
    g.voxelSensitivity = 0.5f;
    Press(Key::Return);
    EXPECT_EQ(Cells().Child(0).GetComponent<BoxCollider>()->Size(), (Vec3{0.5f, 0.5f, 0.5f}));
    RunAllSteps();
    // The smaller size is temporary. The last step puts it back to 1, so that the finished voxels
    // fill their grid boxes without gaps between the colliders.
    for (SceneObject* c : LiveCells()) EXPECT_EQ(c->GetComponent<BoxCollider>()->Size(), (Vec3{1, 1, 1}));
}

// A number of levels per channel and the colour that the one source colour must become under it.
struct LevelCase {
    int colorLevel;
    Color expected;
};

class GeneratorLevels : public GeneratorScene, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(GeneratorLevels, FinishedVoxelsCarryTheTextureColourQuantisedToTheLevels) {
    // 51, 102 and 153 of 255: exactly 0.2, 0.4 and 0.6 in the texture.
    Place(Box({0, 0, 0}, {3, 3, 3}), Plain(Color(0.2f, 0.4f, 0.6f)), {}, 1.0f, 1.0f, GetParam().colorLevel);
    RunAllSteps();
    const auto cells = LiveCells();
    ASSERT_EQ(cells.size(), 26u);
    for (SceneObject* c : cells) {
        const Voxel* v = c->GetComponent<Voxel>();
        ASSERT_NE(v, nullptr);
        // The colour is kept in two places, the Voxel and the renderer's material, and they must
        // agree to the last bit; the comparison is exact, so the expected values are built from
        // the same fractions of 255.
        EXPECT_EQ(v->color, GetParam().expected);
        EXPECT_EQ(c->GetComponent<MeshRenderer>()->GetMaterial().color, GetParam().expected);
    }
}

// With n levels a channel becomes round(c x (n - 1)) / (n - 1). For n = 5, 0.2, 0.4 and 0.6 give
// 0.8, 1.6 and 2.4, rounded to 1, 2 and 2, so 0.25, 0.5 and 0.5. For n = 2 they round to 0, 0 and
// 1. Level 1 leaves the stored bytes as they are.
INSTANTIATE_TEST_SUITE_P(Cases, GeneratorLevels,
                         ::testing::Values(LevelCase{1, Color(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1)},
                                           LevelCase{5, Color(0.25f, 0.5f, 0.5f, 1)},
                                           LevelCase{2, Color(0, 0, 1, 1)}));

// The model is placed away from the origin, with a negative and a fractional coordinate, so that
// an index taken from world positions without subtracting the minimum would show.
TEST_F(Generator, FinishedModelHasGridIndicesFromZero) {
    Place(Box({0, 0, 0}, {3, 3, 3}), Plain(Color::White()), {10, -4, 2.5f});
    RunAllSteps();
    EnemyData* data = Cells().GetComponent<EnemyData>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->voxelSize, (Vec3{1, 1, 1}));
    int seen = 0;
    for (SceneObject* c : LiveCells()) {
        const Vec3Int i = c->GetComponent<Voxel>()->index;
        // The first cell's centre is the minimum corner plus half a voxel. A cell at (12.5, -1.5,
        // 4) is (2, 2, 1) from it; halves are exact in a float, so the casts to int below lose
        // nothing.
        const Vec3 p = c->Position() - Vec3{10.5f, -3.5f, 3.0f};
        EXPECT_EQ(i, (Vec3Int{int(p.x), int(p.y), int(p.z)}));
        // The hash table and the cell's own index must lead to the same Voxel, not just to an
        // equal one.
        EXPECT_EQ(data->GetVoxelFromHashTable(i), c->GetComponent<Voxel>());
        ++seen;
    }
    // Without this count the loop would also pass on an empty model.
    EXPECT_EQ(seen, 26);
}

TEST_F(Generator, CellsDeactivatedByTheAuthorAreGoneFromTheFinishedModel) {
    Place(Box({0, 0, 0}, {3, 3, 3}), Plain(Color::White()));
    // Stops after colouring, the last point at which cells can be switched off before step four
    // builds the model from the rest.
    for (int i = 0; i < 3; ++i) Press(Key::Return);
    Cells().Child(0).SetActive(false);
    Cells().Child(5).SetActive(false);
    // Saved before the last press, because removing cells shifts the child indices: afterwards
    // Child(0) and Child(5) are other cells.
    const Vec3 gone0 = Cells().Child(0).Position(), gone5 = Cells().Child(5).Position();
    Press(Key::Return);
    Frame();
    ASSERT_EQ(Cells().ChildCount(), 24);
    for (int i = 0; i < Cells().ChildCount(); ++i) {
        EXPECT_NE(Cells().Child(i).Position(), gone0);
        EXPECT_NE(Cells().Child(i).Position(), gone5);
        EXPECT_TRUE(Cells().Child(i).ActiveSelf());
    }
}

TEST_F(Generator, ACellWithoutPreProcessorCountsAsNotTouching) {
    Place(Box({0, 0, 0}, {1, 1, 1}), Plain(Color::White()));
    SceneObject& bare = engine.CreateObject("Bare");
    // The middle of a unit box is half a unit from its faces, near enough to touch. The false
    // below therefore comes from the missing component and not from the position.
    bare.SetLocalPosition({0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(generator->IsTouchingOriginal(bare, nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "VoxelPreProcessor component not found on voxel."));
}

// The name becomes part of the test's name, which googletest limits to letters, digits and
// underscores; the error is a fragment that the log must contain.
struct GridCase {
    const char* name;
    float voxelSize;
    const char* error;  // empty: the grid runs
};

class GeneratorGrid : public GeneratorScene, public ::testing::WithParamInterface<GridCase> {};

// A grid is refused only when the cells it would make do not fit in memory
// (saying both figures), or when it cannot be walked at all.
TEST_P(GeneratorGrid, IsRefusedOnlyWhenItCannotBeWalkedOrItsCellsWouldNotFitInMemory) {
    const GridCase& c = GetParam();
    auto& g = Place(Box({0, 0, 0}, {2, 2, 2}), Plain(Color::White()));
    g.voxelSize = c.voxelSize;
    Press(Key::Return);
    // A refusal must come before any work: no cell is left behind and step two is not marked
    // ready.
    if (*c.error) {
        EXPECT_EQ(Cells().ChildCount(), 0);
        EXPECT_FALSE(g._insideCheckReady);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        return;
    }
    EXPECT_TRUE(g._insideCheckReady);
    // Counts all 343,000 positions, including those for which no cell object was made.
    EXPECT_EQ(g.currentVoxel, 70 * 70 * 70);
    // Only cells near the faces are made, and each of them touches.
    const int made = Cells().ChildCount();
    EXPECT_GT(made, 1000);
    // The limit is 34,300. A shell one cell thick has 70^3 - 68^3 = 28,568 cells and stays below
    // it, while two layers, 70^3 - 66^3 = 55,504, would not. This also shows that the reach of the
    // touch test shrinks with the voxel: half a unit, as for a voxel of size 1, would take in
    // seven eighths of this box.
    EXPECT_LT(made, 70 * 70 * 70 / 10);
    for (int i = 0; i < made; ++i) {
        const auto* pre = Cells().Child(i).GetComponent<VoxelPreProcessor>();
        ASSERT_NE(pre, nullptr);
        EXPECT_FALSE(pre->touchingDirections.empty());
    }
}

// A step of 1e-9 added to a float near 2 is lost in rounding, as neighbouring floats there are
// more than 1e-7 apart, so a walk along the axis would never get to its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorGrid,
    ::testing::Values(GridCase{"VoxelSizeZero", 0, "the voxel size 0 is not above 0"},
                      GridCase{"VoxelSizeTooSmallToMoveACoordinate", 1e-9f, "is too small for the coordinates"},
                      // 4000^3 cells, some 4 x 10^8 of them on the surface: terabytes.
                      GridCase{"CellsThatWouldNotFitInMemory", 0.0005f, "MB of memory available"},
                      // 70^3 cells, past what a cell object for each could hold; a few
                      // tens of thousands on the surface are made.
                      GridCase{"ThreeHundredThousandCells", 2.0f / 70, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Generator, LegacyFillStartsOneCellBelowTheBoundsWithoutTestingOrCounting) {
    Place(Box({0, 0, 0}, {2, 2, 2}), Plain(Color::White()));
    generator->CreateCubesAroundModelLegacy();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "BB = (0.00, 0.00, 0.00) -> (2.00, 2.00, 2.00)"));
    ASSERT_EQ(Cells().ChildCount(), 27);  // -1, 0 and 1 on each axis
    // The first grid box starts at -1, one voxel below the minimum, which puts its centre at -0.5.
    EXPECT_EQ(Cells().Child(0).Position(), (Vec3{-0.5f, -0.5f, -0.5f}));
    EXPECT_EQ(generator->currentVoxel, 0);
    for (int i = 0; i < Cells().ChildCount(); ++i) EXPECT_NE(Cells().Child(i).GetComponent<VoxelPreProcessor>(), nullptr);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Create voxel: "));
}

TEST_F(Generator, AuxiliaryTestsTellInsideFromOutside) {
    Place(Box({0, 0, 0}, {3, 3, 3}), Plain(Color::White()));
    // The legacy fill is used because it tests nothing: it keeps the middle cell, which step one
    // would drop, and also makes cells outside the model.
    generator->CreateCubesAroundModelLegacy();  // cells from -0.5 to 2.5 on each axis
    Frame();
    auto* collider = source->GetComponent<engine::Collider>();
    const auto cellAt = [&](Vec3 p) -> SceneObject& {
        for (int i = 0; i < Cells().ChildCount(); ++i)
            if (Cells().Child(i).Position() == p) return Cells().Child(i);
        // A fatal assertion cannot be used in a lambda that returns a value, so a missing cell is
        // recorded as a failure and some cell is returned to satisfy the reference.
        ADD_FAILURE() << "no cell at " << p.x << "," << p.y << "," << p.z;
        return Cells().Child(0);
    };
    SceneObject& middle = cellAt({1.5f, 1.5f, 1.5f});
    SceneObject& corner = cellAt({-0.5f, -0.5f, -0.5f});
    // Filled in by hand, as the legacy fill leaves the cells without tested directions.
    middle.GetComponent<VoxelPreProcessor>()->touchingDirections = {{0, 1, 0}};
    corner.GetComponent<VoxelPreProcessor>()->touchingDirections = {{0, 1, 0}};
    // One crossing of the surface between the middle and a point above the model: inside.
    EXPECT_FALSE(generator->IsVoxelOutside(middle, collider));
    // The corner cell's line up misses the model: no crossing, outside.
    EXPECT_TRUE(generator->IsVoxelOutside(corner, collider));
    // A cell whose box reaches through the top face overlaps the model; the middle one lies clear of its faces.
    corner.SetPosition({1.5f, 2.8f, 1.5f});
    EXPECT_TRUE(generator->IsAnyCornerInside(*corner.GetComponent<BoxCollider>(), collider));
    EXPECT_FALSE(generator->IsAnyCornerInside(*middle.GetComponent<BoxCollider>(), collider));
}

TEST_F(Generator, LegacyCollisionCheckKeepsOnlyCellsMeetingTheModel) {
    Place(Box({0, 0, 0}, {3, 3, 3}), Plain(Color::White()));
    generator->CreateCubesAroundModelLegacy();
    Frame();
    // Added under the cell parent by hand, to stand with the filled cells and give one clear case
    // on each side: 20 is far beyond the bounds, 2.8 lies just under the top face at 3.
    SceneObject& far = engine.CreateObject("Far", &Cells());
    far.SetPosition({20, 20, 20});
    far.AddComponent<BoxCollider>();
    SceneObject& straddling = engine.CreateObject("Straddling", &Cells());
    straddling.SetPosition({1.5f, 2.8f, 1.5f});
    straddling.AddComponent<BoxCollider>();
    Frame();
    generator->CheckCollisionLegacy();
    // Destruction is only pending at this point, so both references can still be asked.
    EXPECT_TRUE(far.IsDestroyPending());
    EXPECT_FALSE(straddling.IsDestroyPending());
}
