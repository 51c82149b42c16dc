/*
 * Checks how dynamic and kinematic bodies move by running the engine for a fixed number of steps
 * and comparing positions with a closed form of the integrator. Every frame advances exactly one
 * step of kStep (0.02), which is what lets the formula count steps instead of time. The cases
 * cover impulses, gravity, switching from kinematic, teleports, parents and landing on a static
 * box.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

using namespace engine;
using test::kStep;

namespace {

class BodyMotionTest : public ::testing::Test, public test::PhysicsFixture {};

void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Semi-implicit Euler, the world's integrator: v += g dt, then x += v dt.
Vec3 PositionAfter(const Vec3& start, const Vec3& velocity, const Vec3& gravity, int steps) {
    const float n = float(steps);
    // Velocity grows by g dt per step before it is used, so the gravity part sums to g dt² (1 + 2
    // + ... + n). For n = 10 that is 0.0004 * 55 = 0.022 g, a drop of about 0.216 under -9.81. The
    // plain g t² / 2 would give 0.02 g and miss the tolerance.
    return start + velocity * (n * kStep) + gravity * (kStep * kStep * n * (n + 1) * 0.5f);
}

struct ImpulseCase {
    const char* why;
    float mass;
    Vec3 impulse;
    bool gravity;
    bool impulseBeforeFirstStep;  // given in the frame the body is added
};

class ImpulseTrajectory : public BodyMotionTest, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(ImpulseTrajectory, FollowsTheImpulseAndGravity) {
    const ImpulseCase& c = GetParam();
    SceneObject& ball = SpawnBall("ball", {1, 2, 3}, 0.25f, false);
    auto& body = *ball.GetComponent<RigidBody>();
    body.SetMass(c.mass);
    body.SetUseGravity(c.gravity);
    // Stepping first means the body already exists in the world and, with gravity on, is already
    // falling. Start and velocity are read afterwards, so the prediction covers just the 25 steps
    // that follow the impulse.
    if (!c.impulseBeforeFirstStep) Steps(1);
    const Vec3 start = ball.Position();
    // Read before AddImpulse, because the new velocity is visible immediately after that call. An
    // impulse of 4 on mass 2 adds 2.
    const Vec3 v0 = body.Velocity() + c.impulse / c.mass;
    body.AddImpulse(c.impulse);
    ExpectNear(body.Velocity(), v0);
    const Vec3 g = c.gravity ? Physics::Gravity() : Vec3{};
    Steps(25);
    ExpectNear(ball.Position(), PositionAfter(start, v0, g, 25));
    ExpectNear(body.Velocity(), v0 + g * (25 * kStep));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImpulseTrajectory,
    ::testing::Values(ImpulseCase{"mass 1: the launch velocity is the impulse", 1, {0, 16.5f, 12.75f}, true, true},
                      ImpulseCase{"mass 2 halves the velocity", 2, {4, 0, 0}, true, false},
                      ImpulseCase{"without gravity a straight line", 1, {1, 2, 3}, false, false},
                      ImpulseCase{"an impulse on a body already falling", 1, {0, 0, 5}, true, false}));

TEST_F(BodyMotionTest, GravityIsAWorldSettingReadByQueries) {
    EXPECT_EQ(Physics::Gravity(), (Vec3{0, -9.81f, 0}));
    SceneObject& ball = SpawnBall("ball", {0, 0, 0}, 0.25f, false);
    // Set after the ball was spawned, so bodies that already exist must follow the change too. Ten
    // steps at 2 along z give 2 * 0.022 = 0.044.
    Physics::SetGravity({0, 0, 2});
    EXPECT_EQ(world->Gravity(), (Vec3{0, 0, 2}));
    Steps(10);
    ExpectNear(ball.Position(), PositionAfter({}, {}, {0, 0, 2}, 10));
}

TEST_F(BodyMotionTest, KinematicBodyIgnoresImpulsesUntilSwitchedToDynamic) {
    // The cannon's way: a kinematic ball waits, then is freed and pushed in one frame.
    SceneObject& ball = SpawnBall("ball", {0, 1, 0});
    auto& body = *ball.GetComponent<RigidBody>();
    body.SetKinematic(true);
    Steps(5);
    // This push must be dropped, not stored: if it were kept, the ball would leave at 20 instead
    // of 10 once it turns dynamic.
    body.AddImpulse({0, 10, 0});
    Steps(5);
    ExpectNear(ball.Position(), {0, 1, 0}, 1e-6f);
    body.SetKinematic(false);
    body.AddImpulse({0, 10, 0});
    Steps(10);
    ExpectNear(ball.Position(), PositionAfter({0, 1, 0}, {0, 10, 0}, Physics::Gravity(), 10));
}

TEST_F(BodyMotionTest, BodyAddedToAnObjectThatHasACollider) {
    SceneObject& box = SpawnBox("box", {0, 5, 0});
    Steps(3);
    ExpectNear(box.Position(), {0, 5, 0}, 1e-6f);
    box.AddComponent<RigidBody>();
    Steps(10);
    ExpectNear(box.Position(), PositionAfter({0, 5, 0}, {}, Physics::Gravity(), 10));
}

TEST_F(BodyMotionTest, DynamicBodyLandsOnAStaticBox) {
    SpawnBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& crate = SpawnBox("crate", {0, 2, 0});
    crate.AddComponent<RigidBody>();
    // Three seconds; the 1.5 fall takes about 0.55, the rest lets the crate settle. The ground's
    // top is at y 0, so a unit crate rests with its centre at 0.5.
    Steps(150);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.02f);
}

TEST_F(BodyMotionTest, MovingADynamicObjectMovesItsBody) {
    SceneObject& ball = SpawnBall("ball", {0, 0, 0}, 0.25f, false);
    ball.GetComponent<RigidBody>()->SetUseGravity(false);
    ball.GetComponent<RigidBody>()->SetVelocity({1, 0, 0});
    Steps(5);
    // Moving the object must keep the velocity: five more steps at 1 per second end at 10.1.
    ball.SetPosition({10, 0, 0});
    Steps(5);
    ExpectNear(ball.Position(), {10 + 5 * kStep, 0, 0});
}

TEST_F(BodyMotionTest, ChildBodyIsDrivenInWorldSpace) {
    SceneObject& parent = Spawn("parent", {5, 0, 0});
    parent.SetLocalScale({2, 2, 2});
    SceneObject& ball = Spawn("ball", {1, 0, 0}, &parent);
    ball.AddComponent<SphereCollider>();
    // The parent's scale places the ball at 5 + 2 * 1 = 7, but velocity is in world units, so it
    // travels 3 * 0.2 = 0.6 and not twice that.
    ball.AddComponent<RigidBody>().SetVelocity({0, 0, 3});
    Steps(10);
    ExpectNear(ball.Position(), PositionAfter({7, 0, 0}, {0, 0, 3}, Physics::Gravity(), 10));
}

TEST_F(BodyMotionTest, DetachedObjectKeepsItsWorldPose) {
    SceneObject& holder = Spawn("holder", {0, 0, 0});
    holder.AddComponent<test::Spinner>();
    SceneObject& piece = SpawnBox("piece", {2, 0, 0}, {1, 1, 1}, &holder);
    Steps(50);  // a quarter turn
    const Vec3 before = piece.Position();
    piece.SetParent(nullptr);
    // Gravity is off because a single step of it would move the piece by about 0.004, far beyond
    // the tolerance of 1e-4.
    piece.AddComponent<RigidBody>().SetUseGravity(false);
    Steps(1);
    ExpectNear(piece.Position(), before, 1e-4f);
}

}  // namespace
