/*
 * Builds small targets voxel by voxel, hits one voxel and checks how the break-up spreads, in what
 * order, and with what score, sound, vibration and debris. Hits go through the fixture's Hit,
 * which resolves the first wave at once; later waves need frames, so most checks step time in 0.01
 * s frames and count the voxels left. Victims are grouped by grid distance from the hit voxel, and
 * the groups break 0.03 s apart. A broken voxel stays a child of its target until the frame ends,
 * so pending state can be checked right after a hit and counts only after a step.
 */
#include "TargetFixture.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/Utils.h"
#include "game/core/Managers.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/Voxel.h"

using engine::Vec3Int;

class HitResolutionTest : public TargetFixture {
protected:
    // Looked up afresh on each call, so it follows the holder to a replacement target. It
    // dereferences both the instance and the component, so a target must have been spawned first.
    Enemy& TargetEnemy() { return *holder->enemyInstance->GetComponent<Enemy>(); }
    // Live voxels after each 0.01 s frame, until the break-up ends.
    std::vector<int> LiveCountsUntilDone(int maxFrames = 40) {
        // The flag is tested before each step, so the last count comes from the frame in which the
        // break-up ended and the length of the list is its duration in frames. The cap of 40
        // frames (0.4 s) keeps a break-up that never ends from hanging the test.
        std::vector<int> counts;
        for (int i = 0; i < maxFrames && TargetEnemy().isDestroying; ++i) {
            StepFrame();
            counts.push_back(LiveVoxels());
        }
        return counts;
    }
    std::vector<VoxelSpec> RowOfFive() {
        std::vector<VoxelSpec> v;
        for (int x = 0; x < 5; ++x) v.push_back({{x, 0, 0}, kRed});
        return v;
    }
};

// From x = 2 the distances are 2, 1, 0, 1, 2, which gives waves of one, two and two voxels.
TEST_F(HitResolutionTest, RowOfFiveBreaksInThreeWavesFromTheMiddle) {
    SpawnTarget(RowOfFive());
    const int scoreBefore = Managers::Game().Score;
    Hit({2, 0, 0}, DestroyType::AllSameColor);
    EXPECT_TRUE(TargetEnemy().isDestroying);
    EXPECT_EQ(Managers::Game().Score - scoreBefore, 2);
    // No frame has run yet, so the broken voxel is still a child and VoxelAt can find it.
    EXPECT_TRUE(VoxelAt({2, 0, 0})->IsDestroyPending()) << "the first wave breaks inside the hit";
    EXPECT_FALSE(VoxelAt({1, 0, 0})->IsDestroyPending());
    // Waves at 0, 0.03 and 0.06 s; the flag clears 0.03 s after the last.
    const std::vector<int> counts = LiveCountsUntilDone();
    // Frames 1 and 2 show the first wave gone, frame 3 (0.03 s) the second, frame 6 (0.06 s) the
    // third. The flag clears in frame 9, hence nine entries.
    EXPECT_EQ(counts, (std::vector<int>{4, 4, 2, 2, 2, 0, 0, 0, 0}));
    EXPECT_FALSE(TargetEnemy().isDestroying);
    // One pulse belongs to the whole hit, not to each of its three waves.
    EXPECT_EQ(haptics->PulseCount(), 1);
}

// The desktop stands in for the phone's vibration with a shake of the view.
TEST_F(HitResolutionTest, ADestroyingHitShakesTheViewOnlyWhenVibrationIsOn) {
    engine::SceneObject& eye = engine.CreateObject("Main Camera");
    eye.SetPosition({0, 3, -9});
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    for (const bool vibrate : {true, false}) {
        SCOPED_TRACE(vibrate ? "vibration on" : "vibration off");
        Managers::Game().GetUserData().Vibrate = vibrate;
        SpawnTarget(RowOfFive());
        StepSeconds(0.5f);
        Hit({2, 0, 0}, DestroyType::AllSameColor);
        float largest = 0;
        for (int i = 0; i < 30; ++i) {
            // The shake moves only the camera's view, not its object, so the offset between the
            // two is the shake itself. The largest offset over 30 frames is kept because a single
            // sample could fall where the shake crosses zero.
            largest = std::max(largest, (camera.ViewCamera().position - eye.Position()).Magnitude());
            StepFrame();
        }
        // One comparison serves both passes: with vibration on the offset must exceed 0.01, with
        // it off it must not.
        EXPECT_EQ(largest > 0.01f, vibrate);
        EXPECT_EQ(camera.ViewCamera().position, eye.Position()) << "the view settles";
    }
}

TEST_F(HitResolutionTest, CornerOnlyPairBreaksInTwoWavesWithoutPausesForEmptyDistances) {
    SpawnTarget({{{0, 0, 0}, kRed}, {{1, 1, 1}, kRed}, {{5, 5, 5}, kBlue}});
    Hit({0, 0, 0}, DestroyType::AllNeighborsWithSameColor);
    // Distance 3 is the second group: it breaks 0.03 s later, not 0.09 s.
    const std::vector<int> counts = LiveCountsUntilDone();
    // Three voxels become two in the hit's own wave. The red one at the opposite corner goes in
    // frame 3, and the flag clears in frame 6, leaving the blue one.
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 1, 1, 1, 1}));
}

TEST_F(HitResolutionTest, SameColorModeBreaksEveryClusterOrderedAcrossTheTarget) {
    // Two red clusters far apart and a green voxel; the far cluster's gap in
    // distances costs no extra wave.
    SpawnTarget({{{0, 0, 0}, kRed}, {{1, 0, 0}, kRed}, {{6, 0, 0}, kRed}, {{7, 0, 0}, kRed}, {{3, 0, 0}, kGreen}});
    Hit({0, 0, 0}, DestroyType::AllSameColor);
    const std::vector<int> counts = LiveCountsUntilDone();
    // The red distances are 0, 1, 6 and 7, so four waves fall in frames 1, 3, 6 and 9, and the
    // flag clears in frame 12. Waiting out the empty distances 2 to 5 would make the list longer.
    EXPECT_EQ(counts, (std::vector<int>{4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1, 1}));
    EXPECT_EQ(VoxelAt({3, 0, 0})->color, kGreen) << "the other colour stays";
    EXPECT_EQ(TargetEnemy().data->Sections.size(), 3u) << "same-colour mode keeps the sections";
}

TEST_F(HitResolutionTest, NeighbourModeBreaksOnlyTheHitSectionAndDropsIt) {
    SpawnTarget({{{0, 0, 0}, kRed}, {{1, 0, 0}, kRed}, {{6, 0, 0}, kRed}});
    Hit({1, 0, 0}, DestroyType::AllNeighborsWithSameColor);
    // The counts are ignored here; the call only runs the break-up to its end.
    LiveCountsUntilDone();
    EXPECT_EQ(LiveVoxels(), 1);
    EXPECT_NE(VoxelAt({6, 0, 0}), nullptr);
    EXPECT_EQ(TargetEnemy().data->Sections.size(), 1u);
}

TEST_F(HitResolutionTest, TwoVictimsAtTheSameDistanceBreakInTheSameFrame) {
    SpawnTarget({{{0, 0, 0}, kRed}, {{1, 0, 0}, kRed}, {{2, 0, 0}, kRed}});
    Hit({1, 0, 0}, DestroyType::AllSameColor);
    // Both ends are at distance 1, so the count falls from 2 to 0 in one frame and never shows 1.
    EXPECT_EQ(LiveCountsUntilDone(), (std::vector<int>{2, 2, 0, 0, 0, 0}));
}

TEST_F(HitResolutionTest, LoneVoxelScoresNothingAndPlaysTheShortSound) {
    SpawnTarget({{{0, 0, 0}, kRed}, {{4, 0, 0}, kBlue}});
    const int before = Managers::Game().Score;
    Hit({0, 0, 0}, DestroyType::AllSameColor);
    EXPECT_EQ(Managers::Game().Score, before);
    LiveCountsUntilDone();
    // The second sound comes 0.15 s after the hit, later than a single wave takes to finish, so
    // more time must pass before the clips are compared.
    StepSeconds(0.2f);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"hit", "short"}));
}

TEST_F(HitResolutionTest, UnknownModeSelectsNothing) {
    SpawnTarget(RowOfFive());
    // The cast makes a mode that none of the other tests use. Nothing is selected, so the hit must
    // leave no flag, sound or pulse behind.
    Hit({2, 0, 0}, static_cast<DestroyType>(7));
    EXPECT_FALSE(TargetEnemy().isDestroying);
    StepSeconds(0.3f);
    EXPECT_EQ(LiveVoxels(), 5);
    EXPECT_TRUE(PlayedClips().empty());
    EXPECT_EQ(haptics->PulseCount(), 0);
}

TEST_F(HitResolutionTest, TargetRemovedWhileWavesArePending) {
    std::vector<VoxelSpec> row;
    for (int x = 0; x < 10; ++x) row.push_back({{x, 0, 0}, kRed});
    SpawnTarget(row);
    // Hitting the end of the row gives distances 0 to 9, so ten waves are spread over 0.27 s and
    // nine are still due after the single frame below.
    Hit({0, 0, 0}, DestroyType::AllSameColor);
    StepFrame();
    holder->SetEnemyFromStageData(stage);  // a restart while the old target breaks
    StepSeconds(0.5f);
    EXPECT_FALSE(holder->GetIsDestroying());
    EXPECT_EQ(LiveVoxels(), 10) << "the replacement is whole";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(HitResolutionTest, BrokenVoxelReleasesItsPiecesInItsColour) {
    SpawnTarget({{{0, 0, 0}, kRed}, {{4, 0, 0}, kBlue}});
    // The reference is taken before the hit and stays usable afterwards because no frame runs in
    // this test to remove the voxel.
    engine::SceneObject& voxel = VoxelAt({0, 0, 0})->Owner();
    ASSERT_EQ(voxel.ChildCount(), 3) << "small targets keep three of the seven pieces";
    Hit({0, 0, 0}, DestroyType::AllSameColor);
    EXPECT_EQ(voxel.ChildCount(), 0);
    int released = 0;
    // Pieces of whole voxels remain their children, so a root object whose name starts with this
    // prefix must have been released.
    for (const auto& root : engine.Roots())
        if (root->Name().rfind("Cube_cell", 0) == 0) {
            ++released;
            EXPECT_TRUE(root->ActiveInHierarchy());
            EXPECT_EQ(ShownColour(*root), kRed);
        }
    EXPECT_EQ(released, 3);
}

TEST_F(HitResolutionTest, PiecesTakeTheLookTheVoxelHasWhenItBreaks) {
    SpawnTarget({{{0, 0, 0}, kRed}, {{4, 0, 0}, kBlue}});
    Core::Utils::ChangeObjectColor(VoxelAt({0, 0, 0})->Owner(), kGreen);  // recoloured in play
    Hit({0, 0, 0}, DestroyType::AllSameColor);
    int released = 0;
    for (const auto& root : engine.Roots())
        if (root->Name().rfind("Cube_cell", 0) == 0) {
            ++released;
            EXPECT_EQ(ShownColour(*root), kGreen);
        }
    EXPECT_EQ(released, 3);
}

TEST_F(HitResolutionTest, ABrokenVoxelStopsBlockingShotsAtOnce) {
    SpawnTarget({{{0, 0, 0}, kRed}, {{0, 0, 3}, kBlue}});
    // Released pieces are on the Debris layer, so this mask keeps them from stopping the second
    // ray.
    const engine::LayerMask enemy = engine::Layers::GetMask({"Enemy"});
    const engine::Vec3 from{0, 0, -5}, forward{0, 0, 1};
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(from, forward, hit, 20, enemy));
    EXPECT_EQ(hit.collider->Owner().GetComponent<Voxel>(), VoxelAt({0, 0, 0}));
    Hit({0, 0, 0}, DestroyType::AllSameColor);
    ASSERT_TRUE(engine::Physics::Raycast(from, forward, hit, 20, enemy));
    EXPECT_EQ(hit.collider->Owner().GetComponent<Voxel>(), VoxelAt({0, 0, 3})) << "the shot passes the broken one";
}

TEST_F(HitResolutionTest, VoxelsOfOneWaveBreakInTheirSectionOrder) {
    // Enough voxels that an unstable sort reorders equal distances; the order
    // of release is what a replay repeats.
    std::vector<VoxelSpec> plane;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) plane.push_back({{x, y, 0}, kRed});
    SpawnTarget(plane);
    const Vec3Int centre{4, 4, 0};
    // Distances in the plane run from 0 to 8 (a corner is 4 + 4 away), so the later lists stay
    // empty and add nothing to the expected order.
    std::vector<std::vector<Vec3Int>> expectedWaves(17);
    for (const auto& m : TargetEnemy().data->Sections.at(0).Voxels) {
        const Vec3Int i = m->index;
        expectedWaves[size_t(std::abs(i.x - centre.x) + std::abs(i.y - centre.y))].push_back(i);
    }
    std::vector<Vec3Int> expected;
    for (const auto& wave : expectedWaves) expected.insert(expected.end(), wave.begin(), wave.end());

    // Each voxel releases one "Cube_cell.002"; where it appears marks its voxel.
    std::vector<Vec3Int> released;
    std::set<const engine::SceneObject*> seen;
    // Insertion into the set succeeds once per object, so repeated calls append only pieces that
    // are new since the last call, in root order.
    auto collect = [&] {
        for (const auto& root : engine.Roots())
            if (root->Name() == "Cube_cell.002" && seen.insert(root.get()).second) {
                const engine::Vec3 p = root->Position();
                // Pieces start at their voxel's centre; rounding recovers the grid index even
                // after a slight movement.
                released.push_back({int(std::lround(p.x)), int(std::lround(p.y)), 0});
            }
    };
    Hit(centre, DestroyType::AllSameColor);
    // The first wave breaks inside the hit, so its piece is collected before any frame runs.
    collect();
    for (int i = 0; i < 100 && TargetEnemy().isDestroying; ++i) {
        StepFrame();
        collect();
    }
    EXPECT_EQ(released, expected);
}
