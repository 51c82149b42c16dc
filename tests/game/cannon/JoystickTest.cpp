// The aiming control: the drag-to-force mapping, the trajectory preview, the
// drag's start, release and the screens it must ignore.
#include "CannonFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/ui/Joystick.h"

using namespace engine;

namespace {

// One row of the mapping table. The expected forces fit x = 7.5 * h and y = 16.5 + 25 * v, where h
// and v run from -1 at the left or bottom edge to 1 at the right or top, and z stays 12.75. Three
// quarters across and up gives h = v = 0.5, hence 3.75 and 29.
struct AimCase {
    const char* where;
    // In pixels with the origin at the bottom left, so a larger y aims higher.
    Vec2 pixel;
    Vec2Int screen;
    Vec3 force;
};

class FireVectorTest : public ::testing::TestWithParam<AimCase> {};

TEST_P(FireVectorTest, ThePointersScreenPositionAloneSetsTheForce) {
    const AimCase& c = GetParam();
    Vec2 n;
    // The return value tells whether n was filled in, so the test stops here rather than map an
    // unset n.
    ASSERT_TRUE(Joystick::Normalise(c.pixel, c.screen, n));
    const Vec3 f = Joystick::GetDirection(n);
    EXPECT_FLOAT_EQ(f.x, c.force.x);
    EXPECT_FLOAT_EQ(f.y, c.force.y);
    EXPECT_FLOAT_EQ(f.z, c.force.z);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FireVectorTest,
    ::testing::Values(AimCase{"centre", {540, 960}, {1080, 1920}, {0, 16.5f, 12.75f}},
                      AimCase{"top right", {1080, 1920}, {1080, 1920}, {7.5f, 41.5f, 12.75f}},
                      AimCase{"bottom left", {0, 0}, {1080, 1920}, {-7.5f, -8.5f, 12.75f}},
                      AimCase{"three quarters", {810, 1440}, {1080, 1920}, {3.75f, 29.0f, 12.75f}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a case name, so "top right"
        // becomes "top_right".
        std::string n = info.param.where;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(FireVectorScreenTest, AScreenWithoutAreaGivesNoAim) {
    // The nines mark n: finding one still there after the call shows that a refused screen leaves
    // the caller's value alone.
    Vec2 n{9, 9};
    for (Vec2Int screen : {Vec2Int{0, 1920}, Vec2Int{1080, 0}, Vec2Int{0, 0}}) {
        EXPECT_FALSE(Joystick::Normalise({540, 960}, screen, n));
        EXPECT_EQ(n.x, 9.0f);
    }
}

class JoystickTest : public CannonFixture {
protected:
    JoystickTest() {
        Physics::SetGravity({0, -9.81f, 0});
        AddJoystick();
    }
    Vec3 Start() const { return joystick->startingPosition; }
    GameManager& Game() { return Managers::Game(); }
};

struct PreviewCase {
    const char* why;
    Vec3 aim;
    bool wall;  // a box across the path between the second and third samples
    // Points expected in the line, the starting position included.
    int points;
};

// JoystickTest already derives from the GoogleTest fixture class, so the parameter comes in
// through WithParamInterface; TestWithParam would bring in a second Test base.
class PreviewTest : public JoystickTest, public ::testing::WithParamInterface<PreviewCase> {};

// The samples are 0.2 s apart. For the centre aim the second lies at y = 16.5 * 0.2 - 0.5 * 9.81 *
// 0.04 = 3.10 and z = 12.75 * 0.2 = 2.55, which is 4.02 from the start. The fourth, at 0.6 s, is
// 11.17 away: the first beyond ten units, and still part of the line.
TEST_P(PreviewTest, TheLineStopsAtAHitOrAtTheFirstSampleBeyondTenUnits) {
    const PreviewCase& c = GetParam();
    if (c.wall) {
        SceneObject& wall = engine.CreateObject("Wall");
        // The box is 0.2 deep around z = 3.8, so its near face is at 3.7, between the second
        // sample (z = 2.55) and the third (z = 5.1). It spans heights 1.5 to 7.5, and the path
        // crosses at about 4.3.
        wall.SetPosition(Start() + Vec3{0, 4.5f, 3.8f});
        wall.AddComponent<BoxCollider>().SetSize({6, 6, 0.2f});
        StepFrame();
    }
    joystick->DrawAim(c.aim);
    ASSERT_EQ(line->PositionCount(), c.points);
    EXPECT_EQ(line->textureMode, LineTextureMode::Tile);
    const auto& p = line->Positions();
    EXPECT_EQ(p[0], Start());
    if (c.wall) {
        EXPECT_NEAR(p[2].z, Start().z + 3.7f, 1e-3f) << "the third point is on the wall's face";
        return;
    }
    // The distances below belong to the centre aim. The weak aim is checked by its count alone:
    // after 0.8 s it is only about 2.2 units away, so the ten-unit limit never cuts it.
    if (c.points != 4) return;
    const float expected[] = {0, 4.02f, 7.73f, 11.17f};
    for (int i = 0; i < c.points && i < 4; ++i)
        EXPECT_NEAR((p[size_t(i)] - Start()).Magnitude(), expected[i], 0.01f) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewTest,
    ::testing::Values(PreviewCase{"centre aim leaves the ten units at the fourth sample", {0, 16.5f, 12.75f}, false, 4},
                      PreviewCase{"a wall between the second and third sample", {0, 16.5f, 12.75f}, true, 3},
                      PreviewCase{"a weak aim keeps all five", {0, 2, 2}, false, 5}),
    [](const auto& info) { return std::to_string(info.index); });

// This is a plain TEST_F on the parameterised fixture, so it has no parameter and must not call
// GetParam.
TEST_F(PreviewTest, GravityIsReadAtEveryRedraw) {
    Physics::SetGravity({0, 0, 0});
    joystick->DrawAim({0, 2, 2});
    // Index 4 is the fifth sample, at 0.8 s. Without gravity it rises by 2 * 0.8 = 1.6; with
    // gravity back on, the same aim ends 1.6 - 3.14 = 1.54 below the start.
    EXPECT_NEAR(line->Positions()[4].y, Start().y + 2 * 0.8f, 1e-4f);
    Physics::SetGravity({0, -9.81f, 0});
    joystick->DrawAim({0, 2, 2});
    EXPECT_NEAR(line->Positions()[4].y, Start().y + 2 * 0.8f - 0.5f * 9.81f * 0.64f, 1e-4f);
}

TEST_F(JoystickTest, TheLineIsHiddenUntilTheFingerMovesAndAfterRelease) {
    Load(kRed);
    EXPECT_FALSE(line->Enabled());
    // The last argument keeps the finger down, so the release can be fed separately below.
    Drag({540, 500}, {560, 520}, false);
    EXPECT_TRUE(line->Enabled());
    EXPECT_GE(line->PositionCount(), 2);
    EXPECT_EQ(line->color.r, kRed.r) << "the preview takes the ball's colour";
    events.Feed(InputEvent::PointerUp({560, 520}));
    StepFrame();
    EXPECT_FALSE(line->Enabled());
}

TEST_F(JoystickTest, ADragCutShortByHidingTheControlLeavesNoLineForTheNextStage) {
    Load(kRed);
    Drag({540, 500}, {560, 520}, false);
    ASSERT_TRUE(line->Enabled());
    // No PointerUp is fed in this test, so hiding the control has to end the drag and clear the
    // line by itself.
    joystick->Owner().SetActive(false);  // the stage ends with the finger still down
    StepFrame();
    joystick->Owner().SetActive(true);  // the next stage shows the control again
    StepFrame();
    EXPECT_FALSE(line->Enabled()) << "the old aim would be drawn over the new stage";
    Drag({540, 500}, {600, 560}, false);
    EXPECT_TRUE(line->Enabled()) << "a new drag aims as before";
}

TEST_F(JoystickTest, ADragStartsTheGameOnItsFirstMovementEvenWithoutRelease) {
    events.Feed(InputEvent::PointerDown({540, 500}));
    StepFrame();
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::BeforeStart) << "a press alone is no drag";
    events.Feed(InputEvent::PointerMove({541, 500}));
    StepFrame();
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::InGame) << "one pixel of movement begins it";
}

TEST_F(JoystickTest, APressAndReleaseWithoutMovementIsNoDrag) {
    Load(kRed);
    Game().CannonballLoaded = true;
    // Press and release are fed before one frame, so both are handled in the same step with no
    // movement between them.
    events.Feed(InputEvent::PointerDown({540, 500}));
    events.Feed(InputEvent::PointerUp({540, 500}));
    StepFrame();
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::BeforeStart);
    EXPECT_TRUE(Game().CannonballLoaded);
}

TEST_F(JoystickTest, AReleaseFiresWithTheForceOfTheReleasePoint) {
    Load(kRed);
    Game().CannonballLoaded = true;
    Game().CannonballCount = 5;
    // The drag starts well away from the release point, so a force taken from the distance dragged
    // would differ. The release at three quarters of the screen alone gives x = 3.75 and z =
    // 12.75. The y component is not compared, because gravity changes it as the ball is stepped.
    Drag({300, 400}, {810, 1440});
    EXPECT_EQ(Game().CannonballCount, 4);
    ASSERT_NE(BallComponent(), nullptr);
    EXPECT_TRUE(BallComponent()->hasFired);
    const Vec3 v = Ball()->GetComponent<RigidBody>()->Velocity();
    EXPECT_NEAR(v.x, 3.75f, 1e-3f);
    EXPECT_NEAR(v.z, 12.75f, 1e-3f);
}

TEST_F(JoystickTest, ADragWhileNoBallIsLoadedDrawsThePreviewAndTheReleaseDoesNothing) {
    Load(kRed);
    // Aiming and firing are separate: the preview needs no loaded ball, while the release checks
    // for one before it spends anything.
    Game().CannonballLoaded = false;
    Game().CannonballCount = 5;
    Drag({540, 500}, {560, 700}, false);
    EXPECT_TRUE(line->Enabled());
    EXPECT_GE(line->PositionCount(), 2);
    events.Feed(InputEvent::PointerUp({560, 700}));
    StepFrame();
    EXPECT_EQ(Game().CannonballCount, 5);
    EXPECT_FALSE(BallComponent()->hasFired);
}

TEST_F(JoystickTest, APressOnTheTopBarBeginsNoDrag) {
    Load(kRed);
    Game().CannonballLoaded = true;
    // The press is 70 pixels below the top edge and the release far below the bar, so it is the
    // starting point that rules the drag out.
    Drag({540, 1850}, {540, 1000});
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::BeforeStart);
    EXPECT_TRUE(Game().CannonballLoaded);
}

// In a landscape window the aim spans the portrait column: its edges aim as
// far as a phone's edges, a drag out into the letterbox no further.
TEST_F(JoystickTest, ALandscapeWindowAimsAcrossThePlayColumn) {
    struct Row {
        const char* where;
        float x;  // window pixels of a 1280 x 720 window; the column is 437.5 to 842.5
        float force;
    } rows[] = {
        {"the column's right edge", 842.5f, 7.5f},
        {"the column's left edge", 437.5f, -7.5f},
        {"the column's centre", 640, 0},
        {"out in the right letterbox", 1200, 7.5f},
    };
    Canvas* canvas = Canvas::RootOf(*joystick->Owner().Parent());
    ASSERT_NE(canvas, nullptr);
    // The column takes its width from the height: 720 * 9 / 16 = 405 pixels, centred on 640.
    // Without clamping, x = 1200 would give (1200 - 640) / 202.5 * 7.5 = 20.7 instead of 7.5.
    canvas->maxAspect = Canvas::kColumnAspect;
    events.SetScreenSize({1280, 720});
    for (const Row& r : rows) {
        Vec3 f;
        // Half the window's height, 360 of 720, keeps the vertical aim at its centre value of 16.5
        // in each row.
        ASSERT_TRUE(joystick->FireVector({r.x, 360}, f)) << r.where;
        EXPECT_NEAR(f.x, r.force, 1e-3f) << r.where;
        EXPECT_NEAR(f.y, 16.5f, 1e-3f) << r.where;
    }
    events.SetScreenSize({1080, 1920});
}

TEST_F(JoystickTest, ScreenWithoutAreaIgnoresTheDrag) {
    Load(kRed);
    Game().CannonballLoaded = true;
    Game().CannonballCount = 5;
    events.Feed(InputEvent::PointerDown({540, 500}));
    StepFrame();
    // The size is set through a static call rather than on an object of this test, so it is put
    // back to 1080 x 1920 further down.
    Canvas::SetScreenSize({0, 0});  // minimised while the finger is down
    events.Feed(InputEvent::PointerMove({560, 520}));
    StepFrame();
    EXPECT_FALSE(line->Enabled());
    // A release on a screen without area has no aim to fire with: the ball stays loaded and the
    // budget stays at 5.
    events.Feed(InputEvent::PointerUp({560, 520}));
    StepFrame();
    Canvas::SetScreenSize({1080, 1920});
    EXPECT_EQ(Game().CannonballCount, 5);
    EXPECT_TRUE(Game().CannonballLoaded);
    EXPECT_FALSE(BallComponent()->hasFired);
}

}  // namespace
