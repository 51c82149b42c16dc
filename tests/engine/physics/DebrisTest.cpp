// Debris pieces: dynamic boxes on a layer that ignores itself, as a break-up
// releases them. They must not push each other, and every contact the game
// needs must still happen.
#include "PhysicsFixture.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

using namespace engine;
using test::ContactLog;

namespace {

constexpr int kDebrisLayer = 12;

class DebrisTest : public ::testing::Test, public test::PhysicsFixture {
protected:
    DebrisTest() {
        Layers::Define(kDebrisLayer, "Debris");
        Physics::IgnoreLayerCollision(kDebrisLayer, kDebrisLayer);
    }
    SceneObject& SpawnPiece(const std::string& name, const Vec3& position) {
        SceneObject& piece = SpawnBox(name, position, {0.8f, 0.8f, 0.8f});
        piece.SetLayer(kDebrisLayer);
        piece.AddComponent<RigidBody>().SetUseGravity(false);
        return piece;
    }
};

TEST_F(DebrisTest, PiecesPassThroughEachOther) {
    SceneObject& a = SpawnPiece("a", {0, 0, 0});
    SceneObject& b = SpawnPiece("b", {0.3f, 0, 0});
    Steps(20);
    EXPECT_EQ(a.Position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(b.Position(), (Vec3{0.3f, 0, 0}));
    EXPECT_FALSE(world->LayersCollide(kDebrisLayer, kDebrisLayer));
    EXPECT_TRUE(world->LayersCollide(kDebrisLayer, 0));
}

TEST_F(DebrisTest, PiecesStillLandOnOtherColliders) {
    SpawnBox("ground", {0, -1, 0}, {10, 1, 10});
    SceneObject& piece = SpawnPiece("piece", {0, 1, 0});
    piece.GetComponent<RigidBody>()->SetUseGravity(true);
    Steps(100);
    EXPECT_NEAR(piece.Position().y, -0.1f, 0.02f);
}

TEST_F(DebrisTest, BallTouchingAPieceIsTold) {
    SpawnPiece("piece", {0, 0, 2});
    SceneObject& ball = SpawnBall("ball", {0, 0, 0});
    ball.GetComponent<RigidBody>()->SetUseGravity(false);
    ball.GetComponent<RigidBody>()->SetVelocity({0, 0, 5});
    auto& log = ball.AddComponent<ContactLog>();
    Steps(30);
    EXPECT_EQ(log.others, std::vector<std::string>{"piece"});
}

TEST_F(DebrisTest, PieceReleasedFromAVoxelStartsWhereItWas) {
    // Part of the break-up: the voxel's collider goes, its piece is detached,
    // given a box and a body and pushed away, all in one frame.
    SceneObject& holder = Spawn("holder", {0, 0, 0});
    holder.AddComponent<test::Spinner>();
    SceneObject& target = SpawnTarget(holder, 3, 1, 1);
    SceneObject& voxel = *target.Find("v2_0_0");
    SceneObject& piece = Spawn("piece", {0, 0, 0}, &voxel);
    Steps(20);
    const Vec3 at = piece.Position();
    engine.Destroy(*voxel.GetComponent<BoxCollider>());
    piece.SetParent(nullptr);
    piece.SetLocalScale(piece.LocalScale() * 0.8f);
    piece.SetLayer(kDebrisLayer);
    piece.AddComponent<BoxCollider>();
    auto& body = piece.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.AddImpulse(at * 3.0f);
    Steps(1);
    EXPECT_NEAR((piece.Position() - (at + at * 3.0f * test::kStep)).Magnitude(), 0, 1e-3f);
}

}  // namespace
