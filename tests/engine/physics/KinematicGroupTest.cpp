// Voxels are kinematic bodies under a spinning parent. Grouped into compound
// bodies or not, every voxel must behave as its own collider.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

using namespace engine;
using test::ContactLog;

namespace {

class KinematicGroupTest : public ::testing::TestWithParam<KinematicGrouping>, public test::PhysicsFixture {
protected:
    // The grouping is handed over when the world is built, so each test body runs unchanged once
    // per mode.
    KinematicGroupTest() : PhysicsFixture(PhysicsSettings{.grouping = GetParam()}) {}

    // The name of the voxel a vertical ray at (x, z) meets first, or "".
    std::string VoxelBelow(float x, float z) {
        // The ray starts at y 10, above all the boxes these tests spawn, and uses the default
        // mask, so a voxel on the Ignore Raycast layer is passed over.
        RaycastHit hit;
        if (!Physics::Raycast({x, 10, z}, {0, -1, 0}, hit)) return "";
        return hit.collider->Owner().Name();
    }
};

TEST_P(KinematicGroupTest, KinematicChildrenFollowASpinningParent) {
    SceneObject& holder = Spawn("holder", {0, 0, 10});
    holder.AddComponent<test::Spinner>().degreesPerSecond = 90;
    SceneObject& target = SpawnTarget(holder, 3, 1, 1);
    // One step turns the holder by 90 * 0.02 = 1.8 degrees, too little to move v2 away from under
    // the ray at x 2.
    Steps(1);
    EXPECT_EQ(VoxelBelow(2, 10), "v2_0_0");
    // With the first step this makes 50 * 1.8 = 90 degrees. The voxel at local x 2 ends at z 10 -
    // 2 = 8 and its neighbour at z 9, and the place where v2 began must be empty.
    Steps(49);  // a quarter turn: local +x now points to world -z
    SceneObject& far = *target.Find("v2_0_0");
    EXPECT_NEAR(far.Position().z, 8, 1e-4f);
    EXPECT_EQ(VoxelBelow(0, 8), "v2_0_0");
    EXPECT_EQ(VoxelBelow(0, 9), "v1_0_0");
    EXPECT_EQ(VoxelBelow(2, 10), "");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 8}, {0, -1, 0}, hit));
    // The top face is at y 0.5, so a ray from y 10 travels 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    // A kinematic voxel reports how it moves.
    EXPECT_NEAR(far.GetComponent<RigidBody>()->Velocity().Magnitude(), 2 * 3.14159265f / 2, 0.01f);
}

TEST_P(KinematicGroupTest, EachVoxelReportsItsOwnTriggerContact) {
    SceneObject& holder = Spawn("holder", {0, 0, 3});
    SpawnTarget(holder, 2, 1, 1);  // v0 at x 0, v1 at x 1, touching
    // x 0.5 is the seam between the two voxels, so a ball of radius 0.25 overlaps both. It moves
    // 0.1 per step and reaches their front faces at z 2.5 after about 23 of the 40 steps.
    SceneObject& ball = SpawnBall("ball", {0.5f, 0, 0});
    ball.GetComponent<RigidBody>()->SetUseGravity(false);
    ball.GetComponent<RigidBody>()->SetVelocity({0, 0, 5});
    auto& log = ball.AddComponent<ContactLog>();
    // Logs on both sides show that the voxel itself is told about the ball, even when it shares a
    // body with its neighbour.
    auto& v1Log = holder.Find("Target/v1_0_0")->AddComponent<ContactLog>();
    Steps(40);
    ASSERT_EQ(log.others.size(), 2u);
    EXPECT_EQ(log.frames[0], log.frames[1]);  // the ball meets both faces at once
    // The order of two contacts in the same frame is left open, so only their difference is
    // checked.
    EXPECT_NE(log.others[0], log.others[1]);
    EXPECT_EQ(v1Log.others, std::vector<std::string>{"ball"});
}

TEST_P(KinematicGroupTest, RemovingOneVoxelsColliderLeavesTheOthersNamedRight) {
    SceneObject& holder = Spawn("holder", {0, 0, 0});
    SceneObject& target = SpawnTarget(holder, 5, 1, 1);
    Steps(1);
    engine.Destroy(*target.Find("v1_0_0")->GetComponent<BoxCollider>());
    EXPECT_EQ(VoxelBelow(1, 0), "");  // at once, not only at the end of the frame
    Steps(2);
    // The remaining voxels must keep their own names after the gap; a lookup by shifted index
    // would report v2 at x 1 or v3 at x 2.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(VoxelBelow(float(x), 0), x == 1 ? "" : test::PhysicsFixture::VoxelName(x, 0, 0));

    // Built by hand because SpawnBall would add a body. This trigger has only a collider, and at x
    // 3.75 to 4.25 it lies inside v4 alone.
    SceneObject& ball = Spawn("ball", {4, 0, 0});
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetRadius(0.25f);
    sphere.SetIsTrigger(true);
    auto& log = ball.AddComponent<ContactLog>();
    Steps(1);
    EXPECT_EQ(log.others, std::vector<std::string>{"v4_0_0"});
}

TEST_P(KinematicGroupTest, DestroyedVoxelObjectsLeaveTheGroup) {
    SceneObject& holder = Spawn("holder", {0, 0, 0});
    SceneObject& target = SpawnTarget(holder, 4, 1, 1);
    Steps(1);
    target.Find("v0_0_0")->Destroy();
    target.Find("v2_0_0")->Destroy();
    Steps(1);
    EXPECT_EQ(VoxelBelow(0, 0), "");
    EXPECT_EQ(VoxelBelow(1, 0), "v1_0_0");
    EXPECT_EQ(VoxelBelow(2, 0), "");
    EXPECT_EQ(VoxelBelow(3, 0), "v3_0_0");
    EXPECT_EQ(world->Counts().colliders, 2);
    target.Destroy();
    Steps(1);
    EXPECT_EQ(world->Counts().colliders, 0);
    // The shared body must go with its last voxel; a group left empty would still be counted here.
    EXPECT_EQ(world->Counts().solverBodies, 0);
}

TEST_P(KinematicGroupTest, VoxelMovedOrResizedInsideItsTarget) {
    SceneObject& holder = Spawn("holder", {0, 0, 0});
    SceneObject& target = SpawnTarget(holder, 2, 1, 1);
    Steps(1);
    SceneObject& v1 = *target.Find("v1_0_0");
    v1.SetLocalPosition({5, 0, 0});
    // Height 4 puts the top at y 2, so the ray from y 10 should travel 8. Both the new offset and
    // the new size have to reach the shape inside the group.
    v1.GetComponent<BoxCollider>()->SetSize({1, 4, 1});
    Steps(1);
    EXPECT_EQ(VoxelBelow(1, 0), "");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "v1_0_0");
    EXPECT_NEAR(hit.distance, 8, 1e-5f);
}

TEST_P(KinematicGroupTest, VoxelOnAnotherLayerIsSkippedByTheMask) {
    SceneObject& holder = Spawn("holder", {0, 0, 0});
    SceneObject& target = SpawnTarget(holder, 2, 1, 1);
    // Both voxels share a parent, so when grouped they share a body; the mask must still be
    // applied per voxel.
    target.Find("v1_0_0")->SetLayer(Layers::kIgnoreRaycast);
    Steps(1);
    EXPECT_EQ(VoxelBelow(0, 0), "v0_0_0");
    EXPECT_EQ(VoxelBelow(1, 0), "");
}

TEST_P(KinematicGroupTest, VoxelsOfATargetAreFewBodiesWhenGrouped) {
    SceneObject& holder = Spawn("holder", {0, 0, 0});
    SpawnTarget(holder, 3, 3, 3);
    // Counted without running a frame, so colliders and bodies must be registered as soon as they
    // are added.
    const PhysicsCounts counts = world->Counts();
    EXPECT_EQ(counts.colliders, 27);
    if (GetParam() == KinematicGrouping::ByParent)
        EXPECT_EQ(counts.solverBodies, 1);
    else
        EXPECT_EQ(counts.solverBodies, 27);
}

TEST_P(KinematicGroupTest, ABodyAddedLaterKeepsTheVoxelInPlace) {
    // A voxel starts with a collider only; its target gives it a kinematic
    // body when it starts.
    SceneObject& holder = Spawn("holder", {0, 0, 0});
    holder.AddComponent<test::Spinner>().degreesPerSecond = 90;
    SceneObject& target = engine.CreateObject("Target", &holder);
    SceneObject& v = SpawnBox("v", {2, 0, 0}, {1, 1, 1}, &target);
    Steps(1);
    // The collider has already been through one step without a body. The quarter turn spans both
    // phases, 1 + 49 steps, and brings local x 2 to z -2; losing the pose on the change would
    // leave the voxel elsewhere.
    v.AddComponent<RigidBody>().SetKinematic(true);
    Steps(49);
    EXPECT_EQ(VoxelBelow(0, -2), "v");
}

INSTANTIATE_TEST_SUITE_P(Modes, KinematicGroupTest,
                         ::testing::Values(KinematicGrouping::ByParent, KinematicGrouping::PerCollider),
                         [](const auto& info) {
                             return info.param == KinematicGrouping::ByParent ? "ByParent" : "PerCollider";
                         });

}  // namespace
