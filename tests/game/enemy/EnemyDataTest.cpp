/*
 * Tests how a target's voxels are indexed and grouped into sections of touching, like-coloured
 * cells. Targets are spawned through the fixture, and the resulting sections, member order and
 * index lookups are then compared with hand-worked layouts. Member order matters because other
 * tests rely on voxels breaking in it. Two tests skip the spawning and build a model by hand, to
 * call the grid and size measurements directly.
 */
#include "TargetFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/Voxel.h"

using engine::Color;
using engine::Vec3Int;

class EnemyDataTest : public TargetFixture {
protected:
    EnemyData& Data(engine::SceneObject& target) { return *target.GetComponent<EnemyData>(); }
    // The cell must hold a live voxel, as the lookup result is used unchecked.
    int SectionOf(const Vec3Int& i) { return VoxelAt(i)->sectionIndex; }
};

// x varies slowest and z fastest, each over -1, 0, 1, with the centre left out. Before the centre
// the position is (x+1)*9 + (y+1)*3 + (z+1), so (0,0,-1) is 12. After it the number is one less,
// so (0,0,1) is 14 - 1 = 13.
TEST_F(EnemyDataTest, DirectionsInTheirFixedOrder) {
    const auto d = EnemyData::GetAllDirections();
    EXPECT_EQ(d[0], Vec3Int(-1, -1, -1));
    EXPECT_EQ(d[1], Vec3Int(-1, -1, 0));
    EXPECT_EQ(d[3], Vec3Int(-1, 0, -1));
    EXPECT_EQ(d[12], Vec3Int(0, 0, -1));
    EXPECT_EQ(d[13], Vec3Int(0, 0, 1));
    EXPECT_EQ(d[25], Vec3Int(1, 1, 1));
}

TEST_F(EnemyDataTest, CornerNeighboursJoinAndTwoCellGapsSplit) {
    // (3,1,1) differs from (1,1,1) by 2 in x, outside the 26 surrounding cells, so the equal
    // colour does not help it.
    auto& t = SpawnTarget({{{0, 0, 0}, kRed}, {{1, 1, 1}, kRed}, {{3, 1, 1}, kRed}});
    EXPECT_EQ(Data(t).Sections.size(), 2u);
    EXPECT_EQ(SectionOf({0, 0, 0}), SectionOf({1, 1, 1})) << "touching only at a corner";
    EXPECT_NE(SectionOf({3, 1, 1}), SectionOf({1, 1, 1})) << "two cells away";
}

TEST_F(EnemyDataTest, MembersAreComparedWithTheSeedNotTheNeighbour) {
    // A, B, C in a row with red 0.0, 0.08, 0.16: C drifts too far from A.
    auto& t = SpawnTarget({{{0, 0, 0}, {0.0f, 0.5f, 0.5f}}, {{1, 0, 0}, {0.08f, 0.5f, 0.5f}},
                           {{2, 0, 0}, {0.16f, 0.5f, 0.5f}}});
    // B to C is 0.08 and would pass, but A to C is 0.16. C therefore starts a section of its own,
    // listed after the one seeded by the earlier child.
    ASSERT_EQ(Data(t).Sections.size(), 2u);
    EXPECT_EQ(Data(t).Sections[0].Voxels.size(), 2u);
    EXPECT_EQ(Data(t).Sections[1].Voxels[0].Get(), VoxelAt({2, 0, 0}));
}

TEST_F(EnemyDataTest, FillVisitsDepthFirstInOffsetOrder) {
    // From the seed (1,1,0): offset (-1,-1,0) reaches (0,0,0) first, whose own
    // offsets then reach (0,1,0) before the seed's next offsets are tried.
    auto& t = SpawnTarget({{{1, 1, 0}, kRed}, {{2, 2, 0}, kRed}, {{0, 0, 0}, kRed}, {{0, 1, 0}, kRed}});
    const auto& members = Data(t).Sections.at(0).Voxels;
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].Get(), VoxelAt({1, 1, 0}));
    EXPECT_EQ(members[1].Get(), VoxelAt({0, 0, 0}));
    EXPECT_EQ(members[2].Get(), VoxelAt({0, 1, 0}));
    EXPECT_EQ(members[3].Get(), VoxelAt({2, 2, 0}));
}

TEST_F(EnemyDataTest, DuplicateIndexKeepsTheFirstAndTheSecondStandsAlone) {
    auto& t = SpawnTarget({{{0, 0, 0}, kRed}, {{1, 0, 0}, kRed}, {{1, 0, 0}, kRed}});
    EnemyData& d = Data(t);
    // The second child holds the cell; the third child, with the same index, does not replace it.
    EXPECT_EQ(d.GetVoxelFromHashTable({1, 0, 0}), t.Child(1).GetComponent<Voxel>());
    ASSERT_EQ(d.Sections.size(), 2u);
    EXPECT_EQ(d.Sections[0].Voxels.size(), 2u);
    EXPECT_EQ(d.Sections[1].Voxels.size(), 1u) << "unreachable by index, still its own section";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(t.Child(i).GetComponent<Voxel>()->isAssigned);
    // The third voxel is the sole member of section 1 yet carries 0, so sectionIndex does not
    // identify the section of a duplicate.
    EXPECT_EQ(t.Child(2).GetComponent<Voxel>()->sectionIndex, 0) << "its index finds the first voxel's section";
}

TEST_F(EnemyDataTest, LookupsTreatRemovedVoxelsAsAbsent) {
    auto& t = SpawnTarget({{{0, 0, 0}, kRed}, {{1, 0, 0}, kRed}});
    EnemyData& d = Data(t);
    EXPECT_NE(d.GetSection({1, 0, 0}), nullptr);
    VoxelAt({1, 0, 0})->Owner().Destroy();
    // Destroy takes effect at the end of the frame, so the voxel is gone only after this step.
    StepFrame();
    EXPECT_EQ(d.GetVoxelFromHashTable({1, 0, 0}), nullptr);
    EXPECT_EQ(d.GetSection({1, 0, 0}), nullptr);
    EXPECT_EQ(d.GetSection({9, 9, 9}), nullptr) << "an index never inserted";
}

TEST_F(EnemyDataTest, GridIndicesRoundHalfToEven) {
    // Built by hand because SpawnTarget writes the indices itself; here they have to be derived
    // from the positions.
    engine::SceneObject& root = engine.CreateObject("model");
    auto& data = root.AddComponent<EnemyData>();
    const float xs[] = {0.0f, 2.5f, 3.5f, 1.49f};
    for (float x : xs) {
        engine::SceneObject& v = engine.CreateObject("v", &root);
        v.SetLocalPosition({x, 0, 0});
        v.AddComponent<Voxel>();
        auto& r = v.AddComponent<engine::MeshRenderer>();
        // A unit cube mesh makes the voxel size 1, so the expected indices are simply the rounded
        // positions.
        r.mesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    }
    data.SetPositionIndex();
    EXPECT_EQ(data.voxelSize, engine::Vec3(1, 1, 1));
    // 2.5 goes down to 2 and 3.5 up to 4, each to the even neighbour. Rounding halves upwards
    // would give 3 for the first.
    const int expected[] = {0, 2, 4, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(root.Child(i).GetComponent<Voxel>()->index.x, expected[i]) << xs[i];
}

TEST_F(EnemyDataTest, NoRendererMeansAWarningAndZeroSize) {
    engine::SceneObject& root = engine.CreateObject("model");
    auto& data = root.AddComponent<EnemyData>();
    engine.CreateObject("v", &root).AddComponent<Voxel>();
    // Drops what was logged during set-up, so the count below belongs to this one call.
    log.Clear();
    EXPECT_EQ(data.GetVoxelSize(), engine::Vec3());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[경고] 복셀의 크기를 받아올 수 없습니다."), 1);
}

TEST_F(EnemyDataTest, FillFollowsOneBranchToItsEndBeforeTheNext) {
    // From the seed, (-1,0,0) comes before (1,0,0) in offset order; (-2,0,0)
    // hangs off the first: depth-first reaches it before the seed's second
    // neighbour, breadth-first after.
    auto& t = SpawnTarget({{{2, 0, 0}, kRed}, {{1, 0, 0}, kRed}, {{3, 0, 0}, kRed}, {{0, 0, 0}, kRed}});
    const auto& members = Data(t).Sections.at(0).Voxels;
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].Get(), VoxelAt({2, 0, 0}));
    EXPECT_EQ(members[1].Get(), VoxelAt({1, 0, 0}));
    // Breadth-first order would put (3,0,0) ahead of (0,0,0), as it touches the seed.
    EXPECT_EQ(members[2].Get(), VoxelAt({0, 0, 0}));
    EXPECT_EQ(members[3].Get(), VoxelAt({3, 0, 0}));
}

TEST_F(EnemyDataTest, InitMeasuresTheVoxelSizeFromTheRenderers) {
    auto& t = SpawnTarget({{{0, 0, 0}, kRed}, {{1, 0, 0}, kRed}});
    EXPECT_EQ(Data(t).voxelSize, engine::Vec3(1, 1, 1));
}

TEST_F(EnemyDataTest, ScatteredTargetsFindTheirNeighboursToo) {
    // Far apart, the grid is too sparse for a dense array: clusters, lookups
    // and hits still work the same.
    auto& t = SpawnTarget({{{0, 0, 0}, kRed}, {{1, 0, 0}, kRed}, {{60, 60, 60}, kRed}, {{61, 60, 60}, kRed},
                           {{0, 1, 0}, kBlue}});
    EnemyData& d = Data(t);
    EXPECT_EQ(d.GetVoxelFromHashTable({61, 60, 60}), VoxelAt({61, 60, 60}));
    // The two red pairs are too far apart to join, and the blue voxel stands alone beside the
    // first pair.
    EXPECT_EQ(d.Sections.size(), 3u);
    EXPECT_EQ(SectionOf({0, 0, 0}), SectionOf({1, 0, 0}));
    EXPECT_NE(SectionOf({0, 0, 0}), SectionOf({60, 60, 60}));
    Hit({0, 0, 0}, DestroyType::AllNeighborsWithSameColor);
    // The pair breaks in two waves 0.03 s apart, so 0.2 s is ample. Five voxels minus two leaves
    // three.
    StepSeconds(0.2f);
    EXPECT_EQ(LiveVoxels(), 3);
    EXPECT_NE(VoxelAt({60, 60, 60}), nullptr);
}
