// Loading, firing and the rainbow item, through the cannon and the game flow.
#include "CannonFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"

using namespace engine;

namespace {

class CannonTest : public CannonFixture {
protected:
    int CannonballsInScene() const { return static_cast<int>(engine.FindComponents<Cannonball>().size()); }
    int Warnings(const char* text) const { return log.Count(LogLevel::Warning, text); }
};

TEST_F(CannonTest, ALoadedBallWaitsAtTheBarrelInItsColour) {
    Load(kGreen);
    // Half a second of free fall would drop the ball by about 1.2 units, far outside the tolerance
    // below.
    StepSeconds(0.5f);
    SceneObject* ball = Ball();
    ASSERT_NE(ball, nullptr);
    const Vec3 barrel = kCannonPosition + kBarrelOffset;
    EXPECT_NEAR((ball->Position() - barrel).Magnitude(), 0.0f, 1e-5f) << "held still, not falling";
    const Material* m = ball->GetComponent<MeshRenderer>()->ActiveMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color, kGreen);
    EXPECT_EQ(BallComponent()->_color, kGreen);
    EXPECT_FALSE(Managers::Game().CannonballDestroyed) << "the barrel point touches nothing";
}

TEST_F(CannonTest, TheBarrelOffsetIsAddedWithoutTheCannonsRotation) {
    // A quarter turn would swing the offset's 1.25 from z onto the x axis; the expected point
    // stays at {0, 1.65, -7.75}.
    cannon->Owner().SetRotation(Quat::Euler(0, 90, 0));
    const Vec3 p = Managers::Game().GetCannonballPosition();
    EXPECT_NEAR((p - (kCannonPosition + kBarrelOffset)).Magnitude(), 0.0f, 1e-5f);
    Load(kRed);
    EXPECT_NEAR((Ball()->Position() - p).Magnitude(), 0.0f, 1e-5f);
}

TEST_F(CannonTest, FiringGivesTheBallTheForceAsItsVelocity) {
    Load(kRed);
    cannon->Fire({1, 2, 3});
    cannon->Fire({50, 50, 50});  // already fired: ignored
    StepFrame(0.02f);            // one physics step
    const Vec3 v = Ball()->GetComponent<RigidBody>()->Velocity();
    EXPECT_NEAR(v.x, 1.0f, 1e-3f);
    // One step of 0.02 s takes 0.1962 off the upward speed, leaving 1.8038. Had the second call
    // counted, the speeds would be near 50 instead.
    EXPECT_NEAR(v.y, 2.0f - 9.81f * 0.02f, 1e-3f) << "gravity acts once launched";
    EXPECT_NEAR(v.z, 3.0f, 1e-3f);
    EXPECT_TRUE(BallComponent()->hasFired);
}

TEST_F(CannonTest, AReloadWhileABallFliesRemovesItWithoutAReport) {
    Load(kRed);
    cannon->Fire({0, 3, 1});
    StepSeconds(0.1f);
    SceneObject* flying = Ball();
    // The handle turns false once its object is destroyed, so it can still be tested after the
    // frame in which a raw pointer would dangle.
    Ref<SceneObject> first = flying;
    cannon->Reload(kBlue);
    StepFrame();
    EXPECT_FALSE(first) << "the flying ball is gone";
    EXPECT_EQ(CannonballsInScene(), 1);
    EXPECT_FALSE(Managers::Game().CannonballDestroyed);
    EXPECT_EQ(BallComponent()->_color, kBlue);
}

TEST_F(CannonTest, FiringWithoutABallWarnsOnlyAfterTheFirstReload) {
    cannon->Fire({0, 1, 1});  // never loaded: silently nothing
    EXPECT_EQ(Warnings("Attempted to fire without a cannonball."), 0);
    Load(kRed);
    // Destroying the ball directly leaves a cannon that was loaded once but is empty now, the
    // state that earns the warning. The frame lets the removal finish before the shot.
    Ball()->Destroy();
    StepFrame();
    cannon->Fire({0, 1, 1});
    EXPECT_EQ(Warnings("Attempted to fire without a cannonball."), 1);
}

TEST_F(CannonTest, AReloadWithoutATemplateWarnsAndLeavesNoBall) {
    Load(kRed);
    // The old ball goes even though no new one can be made, so the scene ends with no ball rather
    // than with the red one.
    cannon->cannonballOriginal.reset();
    cannon->Reload(kBlue);
    StepFrame();
    EXPECT_EQ(Warnings("Reload called with a null cannonball."), 1);
    EXPECT_EQ(CannonballsInScene(), 0);
    EXPECT_FALSE(cannon->UseItem());
}

TEST_F(CannonTest, UsingTheItemTwiceOnOneBallSpendsOneItem) {
    GameManager& game = Managers::Game();
    Load(kRed);
    const int items = game.GetItemCount();
    game.UseItem();
    // The ball is already rainbow by now, so this call must leave the count alone; the cannon
    // itself reports the refusal as false below.
    game.UseItem();
    EXPECT_EQ(game.GetItemCount(), items - 1);
    Cannonball* ball = BallComponent();
    EXPECT_TRUE(ball->isRainbow);
    EXPECT_EQ(ball->_color, kRed) << "the colour stays for later";
    const Material* m = Ball()->GetComponent<MeshRenderer>()->ActiveMaterial();
    EXPECT_EQ(m->shading, ShadingKind::Rainbow);
    EXPECT_FALSE(cannon->UseItem());
}

TEST_F(CannonTest, WithoutItemsTheBallStaysPlain) {
    GameManager& game = Managers::Game();
    game.GetUserData().Item = 0;
    Load(kRed);
    game.UseItem();
    EXPECT_FALSE(BallComponent()->isRainbow);
    EXPECT_EQ(game.GetItemCount(), 0);
}

TEST_F(CannonTest, TheItemWorksOnTheBallInFlight) {
    GameManager& game = Managers::Game();
    Load(kRed);
    // Load goes through the cannon, so the game's own flag is set by hand here; game.Fire does
    // nothing without it. Firing clears the flag again, so the item must work on the ball even
    // when the flag is false.
    game.CannonballLoaded = true;
    game.Fire({0, 3, 1});
    StepFrame();
    game.UseItem();
    EXPECT_TRUE(BallComponent()->isRainbow);
}

TEST_F(CannonTest, FireDoesNothingWhileNoBallIsLoaded) {
    GameManager& game = Managers::Game();
    Load(kRed);
    game.CannonballCount = 4;
    // The cannon does hold a ball, yet the flag alone decides: a refused shot must not lower the
    // count. The second half repeats the call with the flag set and the count goes from 4 to 3.
    game.CannonballLoaded = false;
    game.Fire({0, 3, 1});
    EXPECT_EQ(game.CannonballCount, 4);
    EXPECT_FALSE(BallComponent()->hasFired);

    game.CannonballLoaded = true;
    game.Fire({0, 3, 1});
    EXPECT_EQ(game.CannonballCount, 3);
    EXPECT_FALSE(game.CannonballLoaded);
    EXPECT_TRUE(BallComponent()->hasFired);
}

// The call moves BeforeStart to InGame and leaves the other two listed states as they are, so
// repeating it during play or at the end changes nothing.
TEST_F(CannonTest, GameStartsOnlyFromBeforeStart) {
    GameManager& game = Managers::Game();
    const struct {
        GameStatus from, to;
    } cases[] = {{GameStatus::BeforeStart, GameStatus::InGame},
                 {GameStatus::InGame, GameStatus::InGame},
                 {GameStatus::Ending, GameStatus::Ending}};
    for (const auto& c : cases) {
        game.CurrentGameStatus = c.from;
        game.GameStart();
        EXPECT_EQ(game.CurrentGameStatus, c.to) << "from " << int(c.from);
    }
}

}  // namespace
