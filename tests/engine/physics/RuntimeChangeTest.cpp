// Colliders and bodies added, removed, resized and re-flagged while the
// world runs, and authored through the component registry.
#include <memory>

#include "PhysicsFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/Mesh.h"

using namespace engine;
using test::ContactLog;

namespace {

// Each test changes colliders or bodies in a running world, then checks the result with a ray from
// above, a contact log or the object's position.
class RuntimeChangeTest : public ::testing::Test, public test::PhysicsFixture {
protected:
    // The ray starts at y = 10 and points straight down, so a distance d means the surface hit
    // lies at y = 10 - d. A miss gives -1, which the tests check as less than zero.
    float DistanceDown(float x, float z) {
        RaycastHit hit;
        return Physics::Raycast({x, 10, z}, {0, -1, 0}, hit) ? hit.distance : -1.0f;
    }
};

TEST_F(RuntimeChangeTest, ResizedBoxIsHitAtItsNewSize) {
    SceneObject& box = SpawnBox("box", {0, 0, 0});
    Steps(1);
    // The unit box is centred at 0, so its top is at 0.5 and the distance is 10 - 0.5 = 9.5.
    EXPECT_FLOAT_EQ(DistanceDown(0, 0), 9.5f);
    box.GetComponent<BoxCollider>()->SetSize({1, 3, 1});
    // With height 3 the top is at 1.5. No step runs between the resize and the ray, so the query
    // itself has to bring the world up to date.
    EXPECT_FLOAT_EQ(DistanceDown(0, 0), 8.5f);  // queries apply changes first
    box.GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
    // Raising the centre by 1 lifts the top to 2.5, hence 7.5.
    EXPECT_FLOAT_EQ(DistanceDown(0, 0), 7.5f);
}

TEST_F(RuntimeChangeTest, DisabledColliderIsOutOfQueriesAndContacts) {
    SceneObject& box = SpawnBox("box", {0, 0, 0});
    Steps(1);
    box.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_LT(DistanceDown(0, 0), 0);
    // The ball sits right inside the box, so an empty log can only come from the collider being
    // disabled.
    SceneObject& ball = Spawn("ball", {0, 0, 0});
    ball.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& log = ball.AddComponent<ContactLog>();
    Steps(3);
    EXPECT_TRUE(log.others.empty());
    // Enabling the collider while the two already overlap must begin a contact, and three steps
    // must give one entry, not three.
    box.GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(3);
    EXPECT_EQ(log.others, std::vector<std::string>{"box"});
}

TEST_F(RuntimeChangeTest, LayerChangeReachesTheRaysWithinAFewSteps) {
    SceneObject& box = SpawnBox("box", {0, 0, 0});
    box.SetLayer(Layers::kIgnoreRaycast);
    Steps(1);
    EXPECT_LT(DistanceDown(0, 0), 0);
    box.SetLayer(Layers::kDefault);
    // Coming back into the ray's mask may take a few steps, so the test allows four. The opposite
    // change below gets no step at all.
    Steps(4);
    EXPECT_FLOAT_EQ(DistanceDown(0, 0), 9.5f);
    box.SetLayer(Layers::kIgnoreRaycast);
    EXPECT_LT(DistanceDown(0, 0), 0);  // leaving the mask shows at once
}

TEST_F(RuntimeChangeTest, RemovingTheBodyLeavesAStaticCollider) {
    SceneObject& crate = SpawnBox("crate", {0, 5, 0});
    crate.AddComponent<RigidBody>();
    Steps(10);
    engine.Destroy(*crate.GetComponent<RigidBody>());
    Steps(1);  // the body goes at the end of this frame
    // The height is read after the step that removes the body, since the crate may still fall
    // during that step. From here on it must not move at all, hence the exact comparison below.
    const float y = crate.Position().y;
    EXPECT_LT(y, 5.0f);
    Steps(10);
    EXPECT_EQ(crate.Position().y, y);
    // The crate's top is half a unit above its centre, so the ray also proves that the collider
    // stayed where the object is.
    EXPECT_NEAR(DistanceDown(0, 0), 10 - (y + 0.5f), 1e-4f);
}

TEST_F(RuntimeChangeTest, BodyWithSeveralCollidersMovesAsOne) {
    // Two boxes, one with an offset centre, on one body that falls onto the ground.
    SpawnBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    // The arm's position is relative to its parent, so it starts level with the body, two units to
    // the side. The ground's top is at y = 0, so both unit boxes come to rest with their centres
    // at 0.5.
    SceneObject& body = Spawn("body", {0, 3, 0});
    body.AddComponent<BoxCollider>();
    SceneObject& arm = Spawn("arm", {2, 0, 0}, &body);
    arm.AddComponent<BoxCollider>().SetCenter({0, 0, 0});
    body.AddComponent<RigidBody>().SetMass(2);
    Steps(200);
    EXPECT_NEAR(body.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(arm.Position().y, 0.5f, 0.05f);
    // The arm's collider joins its parent's body; a second body here would mean it had been given
    // one of its own.
    EXPECT_EQ(world->Counts().dynamicBodies, 1);
}

TEST_F(RuntimeChangeTest, BodyWithASolidAndATriggerHasBoth) {
    // The solid box is stopped by a wall; the trigger beside it passes the
    // wall and tells of a marker, and pushes nothing.
    SpawnBox("wall", {0, 0, 5});
    SpawnBox("marker", {1, 0, 3});
    // The cart's front is 0.5 ahead of its centre and the wall's near face is at z = 4.5, so it
    // stops at z = 4. Unhindered, 75 steps of 0.02 s at 4 units/s would take it to z = 6. The
    // sensor spans x from 0.6 to 1.4 and so clears the wall, whose side is at x = 0.5.
    SceneObject& cart = Spawn("cart", {0, 0, 0});
    cart.AddComponent<BoxCollider>();
    SceneObject& sensor = Spawn("sensor", {1, 0, 0}, &cart);
    auto& zone = sensor.AddComponent<SphereCollider>();
    zone.SetIsTrigger(true);
    zone.SetRadius(0.4f);
    auto& body = cart.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 4});
    auto& log = cart.AddComponent<ContactLog>();
    Steps(75);
    EXPECT_NEAR(cart.Position().z, 4.0f, 0.15f);  // stopped at the wall, give or take its bounce
    // The log sits on the cart, not on the sensor, so this also checks that a child's trigger
    // contact reaches the object with the body. The wall is absent because solid contacts are not
    // logged.
    EXPECT_EQ(log.others, std::vector<std::string>{"marker"});
}

TEST_F(RuntimeChangeTest, ConvexMeshOnAMovingBody) {
    // The test effect "Boom": a convex mesh collider, a body and an impulse.
    SceneObject& rock = Spawn("rock", {0, 0, 0});
    auto& mesh = rock.AddComponent<MeshCollider>();
    mesh.SetMesh(std::make_shared<Mesh>(Mesh::Cube()));
    mesh.SetConvex(true);
    auto& body = rock.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.AddImpulse({5, 0, 0});
    Steps(10);
    // An impulse of 5 on mass 1 gives 5 units/s, and ten steps of 0.02 s carry the rock 1 unit.
    EXPECT_NEAR(rock.Position().x, 1.0f, 1e-4f);
}

// The components exist before the world does, so the world has to collect them when it is
// constructed. The inner scope ends the world before the engine and its objects.
TEST(PhysicsWorldLifetime, CollidersMadeBeforeTheWorldArePickedUp) {
    Engine engine;
    SceneObject& box = engine.CreateObject("box");
    box.AddComponent<BoxCollider>();
    SceneObject& crate = engine.CreateObject("crate");
    crate.SetPosition({5, 3, 0});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<RigidBody>();
    {
        PhysicsWorld world(engine);
        EXPECT_EQ(world.Counts().colliders, 2);
        engine.RunFrame(0.02f);
        // One frame of gravity must already lower the crate, which shows that its body was taken
        // over along with its collider.
        EXPECT_LT(crate.Position().y, 3.0f);
        // The crate is off at x = 5, so this ray can only meet the box.
        EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    }
    // Without a world the components stay usable and queries find nothing.
    box.GetComponent<BoxCollider>()->SetSize({2, 2, 2});
    engine.RunFrame(0.02f);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

// Fields are set by name through the registry and then checked on the component, in a ray query
// and after stepping.
TEST(PhysicsRegistry, AuthoredFieldsReachTheWorld) {
    RegisterPhysicsComponents();
    const ComponentType* boxType = ComponentRegistry::Global().FindByName("BoxCollider");
    const ComponentType* bodyType = ComponentRegistry::Global().FindByName("RigidBody");
    // A fatal check, because both pointers are dereferenced below.
    ASSERT_TRUE(boxType && bodyType);
    ASSERT_TRUE(ComponentRegistry::Global().FindByName("SphereCollider"));
    ASSERT_TRUE(ComponentRegistry::Global().FindByName("MeshCollider"));
    test::PhysicsFixture f;
    SceneObject& o = f.engine.CreateObject("authored");
    Component& box = o.AddComponent(*boxType);
    std::string error;
    ASSERT_TRUE(boxType->FindField("size")->set(box, FieldValue(Vec3{1, 4, 1}), nullptr, error)) << error;
    ASSERT_TRUE(boxType->FindField("isTrigger")->set(box, FieldValue(true), nullptr, error)) << error;
    Component& body = o.AddComponent(*bodyType);
    ASSERT_TRUE(bodyType->FindField("isKinematic")->set(body, FieldValue(true), nullptr, error)) << error;
    // The value is given as an integer and must read back as the float 3.0f.
    ASSERT_TRUE(bodyType->FindField("mass")->set(body, FieldValue(3), nullptr, error)) << error;
    EXPECT_TRUE(static_cast<Collider&>(box).IsTrigger());
    EXPECT_EQ(static_cast<RigidBody&>(body).Mass(), 3.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // The box is 4 high, so its top is at y = 2 and the distance is 10 - 2 = 8. It is a trigger by
    // now, so this also shows that rays hit triggers.
    EXPECT_FLOAT_EQ(hit.distance, 8);
    f.Steps(5);
    EXPECT_EQ(o.Position(), (Vec3{0, 0, 0}));  // kinematic: stays
    EXPECT_EQ(std::get<Vec3>(boxType->FindField("size")->get(box, nullptr).scalar), (Vec3{1, 4, 1}));
}

}  // namespace
