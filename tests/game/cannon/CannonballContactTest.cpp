// What a ball does on contact and when it falls: hits by colour, removal on
// any contact, at most one hit, the floor height.
#include "CannonFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/enemy/EnemyBase.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/enemy/Voxel.h"

using namespace engine;

namespace {

class CannonballContactTest : public CannonFixture {
protected:
    // Fires the loaded ball straight along +z, without gravity, into whatever stands at the origin.
    void FireAtOrigin() {
        SceneObject* ball = Ball();
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // checks.
        ASSERT_NE(ball, nullptr);
        ball->SetPosition({0, 0, -3});
        cannon->Fire({0, 0, 8});
        // At 8 units per second, 0.6 s covers 4.8 units, from z = -3 to z = 1.8 and so past the
        // origin. The path is straight only if the caller has set gravity to zero first.
        StepSeconds(0.6f);
    }
};

struct ColourCase {
    const char* why;
    Color ball;
    Color voxel;
    bool rainbow;
    bool hit;
};

class CannonballColourTest : public CannonballContactTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(CannonballColourTest, AVoxelBreaksOnlyForItsOwnColourOrARainbowBall) {
    const ColourCase& c = GetParam();
    Physics::SetGravity({0, 0, 0});
    // Two voxels of the tested colour and one blue: a hit at the origin also breaks the one five
    // units away and leaves 1, while a miss leaves all 3.
    SpawnTarget({{{0, 0, 0}, c.voxel}, {{5, 0, 0}, c.voxel}, {{0, 5, 0}, kBlue}});
    Load(c.ball);
    if (c.rainbow) BallComponent()->ChangeToRainbow();
    FireAtOrigin();
    StepSeconds(0.5f);  // the break-up runs
    EXPECT_EQ(Ball(), nullptr) << "any contact ends the ball";
    EXPECT_TRUE(Managers::Game().CannonballDestroyed);
    EXPECT_EQ(LiveVoxels(), c.hit ? 1 : 3) << "a hit breaks every voxel of that colour";
}

// The limit applies to the difference in colour: red 0.59 against 0.5 differs by 0.09 and hits,
// 0.61 differs by 0.11 and does not. The rainbow case differs by far more and hits anyway.
INSTANTIATE_TEST_SUITE_P(
    Cases, CannonballColourTest,
    ::testing::Values(ColourCase{"red within a tenth", {0.5f, 0.2f, 0.2f}, {0.59f, 0.2f, 0.2f}, false, true},
                      ColourCase{"red just beyond a tenth", {0.5f, 0.2f, 0.2f}, {0.61f, 0.2f, 0.2f}, false, false},
                      ColourCase{"rainbow on another colour", {0.5f, 0.2f, 0.2f}, {0.1f, 0.9f, 0.1f}, true, true}),
    [](const auto& info) {
        std::string n = info.param.why;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "red
        // within a tenth" becomes red_within_a_tenth.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(CannonballContactTest, AColliderOutsideTheEnemyLayerEndsTheBallWithoutAHit) {
    Physics::SetGravity({0, 0, 0});
    // The real target sits five units above the path, so the ball meets only the wall, whose voxel
    // matches its colour but not the layer.
    SpawnTarget({{{0, 5, 0}, kRed}});
    SceneObject& wall = engine.CreateObject("Wall");
    wall.AddComponent<BoxCollider>();
    auto& voxel = wall.AddComponent<Voxel>();  // a voxel on the wrong layer
    voxel.color = kRed;
    Load(kRed);
    FireAtOrigin();
    EXPECT_EQ(Ball(), nullptr);
    EXPECT_TRUE(Managers::Game().CannonballDestroyed);
    EXPECT_EQ(LiveVoxels(), 1);
    EXPECT_FALSE(holder->GetIsDestroying());
}

TEST_F(CannonballContactTest, ASecondContactAfterAHitIsIgnored) {
    // Two contacts delivered in one step: the first hits, the second must not.
    SpawnTarget({{{0, 0, 0}, kRed}, {{3, 0, 0}, kGreen}});
    Cannonball& ball = Load(kRed);
    // A rainbow ball would break green as well, so only the rule of one hit can save the second
    // voxel. Calling the hook directly delivers both contacts with no frame between them.
    ball.ChangeToRainbow();
    ball.OnTriggerBegin(*VoxelAt({0, 0, 0})->Owner().GetComponent<Collider>());
    ball.OnTriggerBegin(*VoxelAt({3, 0, 0})->Owner().GetComponent<Collider>());
    StepSeconds(0.5f);
    EXPECT_EQ(VoxelAt({0, 0, 0}), nullptr);
    EXPECT_NE(VoxelAt({3, 0, 0}), nullptr) << "only one hit per ball";
}

TEST_F(CannonballContactTest, TheBallTakesTheDestroyTypeOnItsFirstFrame) {
    Managers::Game().DestroyType = DestroyType::AllNeighborsWithSameColor;
    // Reload makes the ball at once but runs no frame, so the ball still has its default type.
    // Load would not do here, as it steps that first frame itself.
    cannon->Reload(kRed);
    EXPECT_EQ(BallComponent()->_type, DestroyType::AllSameColor) << "not before its first frame";
    StepFrame();
    EXPECT_EQ(BallComponent()->_type, DestroyType::AllNeighborsWithSameColor);
}

struct HeightCase {
    float y;
    bool removed;
};

class CannonballHeightTest : public CannonballContactTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(CannonballHeightTest, ABallAtOrBelowTheFloorIsLostFiredOrNot) {
    Load(kRed);
    Ball()->SetPosition({0, GetParam().y, 0});
    StepFrame();
    StepFrame();
    EXPECT_EQ(Ball() == nullptr, GetParam().removed);
    EXPECT_EQ(Managers::Game().CannonballDestroyed, GetParam().removed);
}

INSTANTIATE_TEST_SUITE_P(Heights, CannonballHeightTest,
                         ::testing::Values(HeightCase{-2.0f, true}, HeightCase{-1.99f, false}, HeightCase{-7.0f, true}));

}  // namespace
