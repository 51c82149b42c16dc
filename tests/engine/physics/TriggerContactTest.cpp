/*
 * Checks which trigger contacts are reported, to which objects and how often. Objects are placed
 * or fired at one another, the world is stepped, and each ContactLog gathers the names of what its
 * object met and the frames in which that happened. Several tests change the scene between steps
 * or from inside a contact callback, to see that removed colliders drop out of the reports.
 * Distances follow from steps of 0.02 s, so a ball at 5 units/s moves 0.1 a step.
 */
#include "PhysicsFixture.h"

using namespace engine;
using test::ContactLog;

namespace {

class TriggerContactTest : public ::testing::Test, public test::PhysicsFixture {
protected:
    // A trigger ball flying along +z at 5 units/s without gravity.
    SceneObject& Fire(const Vec3& from, float speed = 5.0f) {
        SceneObject& ball = SpawnBall("ball", from);
        auto& body = *ball.GetComponent<RigidBody>();
        body.SetUseGravity(false);
        // The impulse is used as the speed, which holds for a body of mass 1.
        body.AddImpulse({0, 0, speed});
        log = &ball.AddComponent<ContactLog>();
        return ball;
    }
    // Null until Fire is called, and it then points at the log of the ball fired last. It belongs
    // to the ball, so it must not be read once the ball is gone.
    ContactLog* log = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(TriggerContactTest, BallFlyingIntoABoxBeginsOneContactOnEachSide) {
    SceneObject& box = SpawnBox("box", {0, 0, 3});
    auto& boxLog = box.AddComponent<ContactLog>();
    Fire({0, 0, 0});
    // Sixty steps cover 6 units, well past the box, which spans z from 2.5 to 3.5.
    Steps(60);  // through the box and out
    EXPECT_EQ(log->others, Names{"box"});
    EXPECT_EQ(boxLog.others, Names{"ball"});
    // Both sides must be told in the same frame.
    EXPECT_EQ(log->frames, boxLog.frames);
}

TEST_F(TriggerContactTest, ASecondTouchingBoxBeginsItsOwnContact) {
    SpawnBox("first", {0, 0, 3});
    SpawnBox("second", {0, 0, 4});  // face to face with the first
    Fire({0, 0, 0});
    Steps(80);
    EXPECT_EQ(log->others, (Names{"first", "second"}));
    // The boxes meet at z = 3.5, so the ball still touches the first when it reaches the second.
    // Their near faces are 1 unit apart, about ten steps of flight.
    EXPECT_LT(log->frames[0], log->frames[1]);
}

// The collider is on the child and the body on its parent. Each has its own log, and the one
// contact must appear once in both.
TEST_F(TriggerContactTest, ContactGoesToTheObjectCarryingTheBodyToo) {
    SpawnBox("box", {0, 0, 2});
    SceneObject& ball = Spawn("ball", {0, 0, 0});
    auto& body = ball.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 5});
    auto& rootLog = ball.AddComponent<ContactLog>();
    SceneObject& shell = Spawn("shell", {0, 0, 0}, &ball);
    shell.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& shellLog = shell.AddComponent<ContactLog>();
    Steps(30);
    EXPECT_EQ(shellLog.others, Names{"box"});
    EXPECT_EQ(rootLog.others, Names{"box"});
}

TEST_F(TriggerContactTest, SolidContactPushesAndReportsNothing) {
    SpawnBox("wall", {0, 0, 2});
    SceneObject& ball = SpawnBall("ball", {0, 0, 0}, 0.25f, false);
    ball.GetComponent<RigidBody>()->SetUseGravity(false);
    ball.GetComponent<RigidBody>()->SetVelocity({0, 0, 5});
    auto& ballLog = ball.AddComponent<ContactLog>();
    Steps(40);
    EXPECT_TRUE(ballLog.others.empty());
    // The wall's near face is at z = 1.5. Forty free steps would have carried the ball to z = 4.
    EXPECT_LT(ball.Position().z, 1.5f);
}

TEST_F(TriggerContactTest, TriggerWithoutBodiesOnEitherSideStillReports) {
    // A loaded ball waits at the barrel without a body; a collider placed on
    // it ends it.
    SceneObject& ball = Spawn("ball", {0, 0, 0});
    ball.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& ballLog = ball.AddComponent<ContactLog>();
    Steps(3);
    SpawnBox("crate", {0, 0, 0.5f});
    // The crate spans z from 0 to 1 and so overlaps the waiting ball at once; one step has to be
    // enough.
    Steps(1);
    EXPECT_EQ(ballLog.others, Names{"crate"});
}

TEST_F(TriggerContactTest, ColliderDestroyedByAnEarlierContactOfTheStepIsNotReported) {
    // Both boxes are reached in the same step; the first contact removes the
    // second box's collider, as a hit removes the voxels it breaks.
    SpawnBox("near", {0.3f, 0, 1});
    SceneObject& far = SpawnBox("far", {-0.3f, 0, 1});
    // Both boxes cover x = 0 and have their near faces at z = 0.5, so the ball reaches them in the
    // same step.
    Fire({0, 0, 0}, 10.0f);
    // The result depends on "near" being reported first; if "far" came first, both names would end
    // up in the log. The check for the collider keeps a repeated call from destroying a null
    // component.
    log->onContact = [&](Collider&) {
        if (far.GetComponent<BoxCollider>()) engine.Destroy(*far.GetComponent<BoxCollider>());
    };
    Steps(30);
    ASSERT_EQ(log->others.size(), 1u);
    EXPECT_EQ(log->others[0], "near");
}

TEST_F(TriggerContactTest, BallThatRemovesItselfGetsNoSecondContact) {
    SpawnBox("left", {0.3f, 0, 1});
    SpawnBox("right", {-0.3f, 0, 1});
    SceneObject& ball = Fire({0, 0, 0}, 10.0f);
    int contacts = 0;  // the log goes with the ball
    // Both boxes are reached in one step, so the second contact may already be waiting when the
    // first removes the ball. It must then be dropped.
    log->onContact = [&](Collider&) {
        ++contacts;
        ball.Destroy();
    };
    Steps(10);
    EXPECT_EQ(contacts, 1);
}

TEST_F(TriggerContactTest, ColliderDestroyedBeforeTheStepIsNotReported) {
    SceneObject& box = SpawnBox("box", {0, 0, 0.3f});
    SceneObject& ball = Spawn("ball", {0, 0, 0});
    ball.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& ballLog = ball.AddComponent<ContactLog>();
    // The two overlap from the start, but the collider goes before a step has had the chance to
    // find the pair.
    engine.Destroy(*box.GetComponent<BoxCollider>());
    Steps(3);
    EXPECT_TRUE(ballLog.others.empty());
}

TEST_F(TriggerContactTest, RestingContactDoesNotBeginAgain) {
    SceneObject& ball = Spawn("ball", {0, 0, 0});
    ball.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& ballLog = ball.AddComponent<ContactLog>();
    SpawnBox("box", {0, 0, 0.7f});
    // The box's near face is at z = 0.2, inside the ball, and nothing moves. Fifty steps must give
    // one entry, since a contact is reported when it begins and not while it lasts.
    Steps(50);
    EXPECT_EQ(ballLog.others, Names{"box"});
}

TEST_F(TriggerContactTest, ContactBeginsAgainAfterTheBallLeftAndCameBack) {
    SceneObject& box = SpawnBox("box", {0, 0, 0});
    SceneObject& ball = Spawn("ball", {0, 0, 0});
    ball.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& ballLog = ball.AddComponent<ContactLog>();
    Steps(2);
    ball.SetPosition({0, 5, 0});
    // The steps between the two moves let the world see the pair apart. Without them it would find
    // the ball touching as before, and no new contact would begin.
    Steps(2);
    ball.SetPosition({0, 0.5f, 0});
    Steps(2);
    (void)box;
    EXPECT_EQ(ballLog.others, (Names{"box", "box"}));
}

TEST_F(TriggerContactTest, DeactivatedColliderReportsNothing) {
    SceneObject& box = SpawnBox("box", {0, 0, 2});
    box.SetActive(false);
    Fire({0, 0, 0});
    // Forty steps take the ball through z = 1.5 to 2.5, where the box would have been met if it
    // were active.
    Steps(40);
    EXPECT_TRUE(log->others.empty());
}

}  // namespace
