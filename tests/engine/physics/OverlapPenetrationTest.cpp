/*
 * Checks which colliders a box query finds and how far one collider must move to leave another.
 * Overlap tests place objects and compare sorted names, while penetration tests pass explicit
 * poses that replace those of the objects. Queries run straight after spawning, with no frame in
 * between, so new colliders have to be visible to them at once.
 */
#include <algorithm>
#include <memory>

#include "PhysicsFixture.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

class OverlapPenetrationTest : public ::testing::Test, public test::PhysicsFixture {
protected:
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (const Collider* c : colliders) out.push_back(c->Owner().Name());
        // Sorted so that the comparisons do not depend on the order in which the query returns
        // colliders.
        std::sort(out.begin(), out.end());
        return out;
    }
};

using NameList = std::vector<std::string>;

TEST_F(OverlapPenetrationTest, BoxOverlapFindsTheCollidersItTouches) {
    SpawnBox("a", {0, 0, 0});
    SpawnBox("b", {1.2f, 0, 0});
    SpawnBox("c", {5, 0, 0});
    Spawn("ball", {0, 1.2f, 0}).AddComponent<SphereCollider>();
    // The second argument holds half extents: the query spans x 0.4 to 0.8, cutting into a, which
    // ends at 0.5, and b, which begins at 0.7. Read as full sizes it would span only 0.5 to 0.7.
    EXPECT_EQ(Names(Physics::OverlapBox({0.6f, 0, 0}, {0.2f, 0.2f, 0.2f})), (NameList{"a", "b"}));
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0.6f, 0}, {0.2f, 0.2f, 0.2f})), (NameList{"a", "ball"}));
    // Spans x 2.5 to 3.5, clear of b, which ends at 1.7, and of c, which begins at 4.5.
    EXPECT_EQ(Names(Physics::OverlapBox({3, 0, 0}, {0.5f, 0.5f, 0.5f})), NameList{});
}

TEST_F(OverlapPenetrationTest, RotationAndMaskOfTheBox) {
    SpawnBox("a", {0, 0, 0});
    SpawnBox("b", {2, 0, 0}).SetLayer(Layers::kIgnoreRaycast);
    // A long thin box along x reaches both; turned about y it reaches neither.
    const Vec3 half{1.5f, 0.1f, 0.1f};
    EXPECT_EQ(Names(Physics::OverlapBox({1, 0, 1}, half)), NameList{});
    // Along x the query spans -0.5 to 2.5. It finds b although b is on the Ignore Raycast layer,
    // so unlike a raycast an overlap without a mask does not skip that layer.
    EXPECT_EQ(Names(Physics::OverlapBox({1, 0, 0}, half)), (NameList{"a", "b"}));
    // Turned, it spans only x 0.9 to 1.1, inside the gap between a's face at 0.5 and b's at 1.5.
    EXPECT_EQ(Names(Physics::OverlapBox({1, 0, 0}, half, Quat::AngleAxis(90, Vec3::Up()))), NameList{});
    EXPECT_EQ(Names(Physics::OverlapBox({1, 0, 0}, half, Quat::Identity(), Layers::kDefaultRaycastLayers)),
              NameList{"a"});
}

TEST_F(OverlapPenetrationTest, OverlapNamesTheVoxelInsideAGroup) {
    SceneObject& holder = Spawn("holder", {0, 0, 0});
    SpawnTarget(holder, 4, 1, 1);
    // Thin in x (1.95 to 2.05) so that it can touch v2 alone, and dipping to y 0.4, just below the
    // voxel's top at 0.5.
    EXPECT_EQ(Names(Physics::OverlapBox({2, 0.6f, 0}, {0.05f, 0.2f, 0.05f})), NameList{"v2_0_0"});
}

// Holds a pose for A against a unit box at the origin, with the direction and distance that should
// move A just clear of it.
struct PenetrationCase {
    const char* why;
    Vec3 positionA;
    Quat rotationA;
    Vec3 direction;
    float distance;
};

class BoxPenetration : public OverlapPenetrationTest, public ::testing::WithParamInterface<PenetrationCase> {};

TEST_P(BoxPenetration, DirectionMovesAOutOfB) {
    const PenetrationCase& c = GetParam();
    SceneObject& a = SpawnBox("a", {100, 0, 0});  // the poses given are used, not these
    SceneObject& b = SpawnBox("b", {-100, 0, 0});
    Vec3 direction;
    float distance = 0;
    ASSERT_TRUE(Physics::ComputePenetration(*a.GetComponent<Collider>(), c.positionA, c.rotationA,
                                            *b.GetComponent<Collider>(), {0, 0, 0}, Quat::Identity(), direction,
                                            distance));
    EXPECT_NEAR(direction.x, c.direction.x, 1e-3f);
    EXPECT_NEAR(direction.y, c.direction.y, 1e-3f);
    EXPECT_NEAR(direction.z, c.direction.z, 1e-3f);
    EXPECT_NEAR(distance, c.distance, 1e-3f);
}

// Two unit boxes part when their centres are 1 apart on one axis, so the distance is 1 minus the
// offset: 0.9 gives 0.1, 0.7 gives 0.3 and 0.8 gives 0.2. The direction points from B towards A
// along that axis, the shortest way out.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxPenetration,
    ::testing::Values(PenetrationCase{"overlapping along +x", {0.9f, 0, 0}, {}, {1, 0, 0}, 0.1f},
                      PenetrationCase{"overlapping from below", {0, -0.7f, 0}, {}, {0, -1, 0}, 0.3f},
                      PenetrationCase{"turned a quarter about y changes nothing", {0, 0, 0.8f},
                                      Quat::AngleAxis(90, Vec3::Up()), {0, 0, 1}, 0.2f}));

TEST_F(OverlapPenetrationTest, SeparateCollidersDoNotPenetrate) {
    SceneObject& a = SpawnBox("a", {0, 0, 0});
    SceneObject& b = Spawn("b", {0, 0, 0});
    b.AddComponent<SphereCollider>();
    // Filled with nines so that the checks below prove the call resets both outputs to zero when
    // nothing overlaps.
    Vec3 direction{9, 9, 9};
    float distance = 9;
    EXPECT_FALSE(Physics::ComputePenetration(*a.GetComponent<Collider>(), {0, 1.2f, 0}, Quat::Identity(),
                                             *b.GetComponent<Collider>(), {0, 0, 0}, Quat::Identity(), direction,
                                             distance));
    EXPECT_EQ(direction, Vec3{});
    EXPECT_EQ(distance, 0);
}

TEST_F(OverlapPenetrationTest, ScaledBoxAgainstAMeshSurface) {
    // The generator's legacy test: does a cell's box cut the model's surface?
    SceneObject& cell = SpawnBox("cell", {0, 0, 0});
    // The scale is not part of the pose passed to the query, so it must come from the object. The
    // half extent becomes 0.25: at z 0.1 the box spans -0.15 to 0.35 and cuts the quad's plane at
    // 0, at z 0.3 it spans 0.05 to 0.55 and misses. An unscaled box would still cut it there.
    cell.SetLocalScale({0.5f, 0.5f, 0.5f});
    SceneObject& model = Spawn("model", {0, 0, 0});
    model.AddComponent<MeshCollider>().SetMesh(std::make_shared<Mesh>(Mesh::Quad()));
    Vec3 direction;
    float distance = 0;
    const Collider& box = *cell.GetComponent<Collider>();
    const Collider& surface = *model.GetComponent<Collider>();
    EXPECT_TRUE(Physics::ComputePenetration(box, {0, 0, 0.1f}, Quat::Identity(), surface, {0, 0, 0},
                                            Quat::Identity(), direction, distance));
    // Only the sign is checked here, as the test asks whether the surface is cut and not how deep.
    EXPECT_GT(distance, 0.0f);
    EXPECT_FALSE(Physics::ComputePenetration(box, {0, 0, 0.3f}, Quat::Identity(), surface, {0, 0, 0},
                                             Quat::Identity(), direction, distance));
}

}  // namespace
