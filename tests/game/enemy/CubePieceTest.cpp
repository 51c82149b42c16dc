/*
 * Checks what happens to a piece once it is told to break away: it leaves its parent, gains a body
 * with an outward push, waits, then shrinks until it is removed. The tests call Destroy on a
 * hand-built piece and step the fixture's clock across the moments where its state changes. Weak
 * references tell whether the object still exists after a frame.
 */
#include "TargetFixture.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/enemy/CubePiece.h"

class CubePieceTest : public TargetFixture {
protected:
    // The piece needs a parent for the detaching to show. The voxel stays at its default place, so
    // the local position given here is also the world position that Destroy pushes from.
    CubePiece& LoosePiece(const engine::Vec3& position, float scale) {
        engine::SceneObject& voxel = engine.CreateObject("voxel");
        engine::SceneObject& piece = engine.CreateObject("Cube_cell", &voxel);
        piece.SetLocalPosition(position);
        piece.SetLocalScale({scale, scale, scale});
        return piece.AddComponent<CubePiece>();
    }
};

TEST_F(CubePieceTest, ImpulsePointsAwayFromTheOriginWithTheVerticalCut) {
    // The push is three times the position, with the vertical part cut to 0.3 of that: (1, 2, 0)
    // gives x = 3 and y = 2 * 3 * 0.3 = 1.8. It grows with distance, and a piece at the origin
    // gets none.
    struct Row {
        engine::Vec3 position;
        engine::Vec3 velocity;  // mass 1: velocity change equals the impulse
    } rows[] = {
        {{1, 2, 0}, {3, 1.8f, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, -1, 2}, {0, -0.9f, 6}},
    };
    for (const Row& r : rows) {
        // Without gravity the body's velocity holds nothing but the impulse.
        physics.SetGravity({0, 0, 0});
        CubePiece& piece = LoosePiece(r.position, 1.0f);
        piece.Destroy();
        EXPECT_EQ(piece.Owner().Parent(), nullptr);
        EXPECT_EQ(piece.Owner().Position(), r.position) << "keeps its world pose";
        auto* body = piece.Owner().GetComponent<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        const engine::Vec3 v = body->Velocity();
        EXPECT_NEAR(v.x, r.velocity.x, 1e-4f);
        EXPECT_NEAR(v.y, r.velocity.y, 1e-4f);
        EXPECT_NEAR(v.z, r.velocity.z, 1e-4f);
    }
}

TEST_F(CubePieceTest, ShrinksAfterThreeQuartersOfASecondAndOnlyXDecides) {
    CubePiece& piece = LoosePiece({0, 5, 0}, 0.375f);  // 0.3 after the 0.8 cut
    engine::Ref<engine::SceneObject> ref(piece.Owner());
    piece.Destroy();
    EXPECT_NEAR(piece.Owner().LocalScale().x, 0.3f, 1e-6f);
    // 74 frames of 0.01 s stop just short of the 0.75 s delay; the single frame below crosses it.
    StepSeconds(0.74f);
    EXPECT_FALSE(piece._decreasing);
    EXPECT_NEAR(piece.Owner().LocalScale().x, 0.3f, 1e-6f);
    StepSeconds(0.01f);
    EXPECT_TRUE(piece._decreasing);
    StepFrame(1.0f / 60.0f);  // 30/s over a 60th takes 0.5: gone in the first shrinking frame
    EXPECT_FALSE(ref);
}

TEST_F(CubePieceTest, YReachingZeroFirstDoesNotRemoveThePiece) {
    CubePiece& piece = LoosePiece({0, 5, 0}, 1.0f);
    // A flat piece: after the 0.8 cut y is 0.08 and x is 0.8, so y runs out well before x.
    piece.Owner().SetLocalScale({1.0f, 0.1f, 1.0f});
    engine::Ref<engine::SceneObject> ref(piece.Owner());
    piece.Destroy();
    StepSeconds(0.75f);
    ASSERT_TRUE(piece._decreasing);
    StepFrame(0.01f);  // y: 0.08 - 0.3 < 0, x: 0.8 - 0.3 > 0
    ASSERT_TRUE(ref);
    EXPECT_LT(ref->LocalScale().y, 0.0f);
    // 30/s over 0.02 s takes 0.6, more than the 0.5 left on x, so the piece goes now.
    StepFrame(0.02f);
    StepFrame();
    EXPECT_FALSE(ref);
}

TEST_F(CubePieceTest, KeepsAnExistingBoxColliderAndGetsABody) {
    CubePiece& piece = LoosePiece({1, 0, 0}, 1.0f);
    piece.Owner().AddComponent<engine::BoxCollider>();
    piece.Destroy();
    std::vector<engine::BoxCollider*> colliders;
    piece.Owner().GetComponents(colliders);
    // Destroy must not put a second box on a piece that already has one.
    EXPECT_EQ(colliders.size(), 1u);
    EXPECT_NE(piece.Owner().GetComponent<engine::RigidBody>(), nullptr);
}
