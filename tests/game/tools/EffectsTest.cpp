// The four test effects.
#include <gtest/gtest.h>

#include "GeneratorScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/Boom.h"
#include "game/effects/Burst.h"
#include "game/effects/EffectChanger.h"
#include "game/effects/TestCube.h"

using namespace engine;

// Borrows the engine, log, frames and key presses of GeneratorScene; no test here calls Setup, so
// there is no model or generator.
class Effects : public GeneratorScene {
protected:
    // The particle system is left stopped and off automatic play, so when a test later finds it
    // playing, the effect must have started it.
    SceneObject& Piece(const char* name, Vec3 position) {
        SceneObject& o = engine.CreateObject(name);
        o.SetLocalPosition(position);
        o.AddComponent<MeshRenderer>().mesh = std::make_shared<Mesh>(Mesh::Cube());
        o.AddComponent<BoxCollider>();
        auto& p = o.AddComponent<ParticleSystem>();
        p.playOnActivate = false;
        p.looping = false;
        p.Stop();
        return o;
    }
};

TEST_F(Effects, BoomPushesAPieceAwayFromItsCentre) {
    SceneObject& parent = engine.CreateObject("Crate");
    parent.SetLocalPosition({5, 0, 0});
    SceneObject& part = engine.CreateObject("Part", &parent);
    // The part sits at (5, 0.4, 0) in the world but (0, 0.4, 0) under its parent. Five times the
    // local position is (0, 2, 0); using the world position would push it by 25 along x.
    part.SetLocalPosition({0, 0.4f, 0});
    part.AddComponent<MeshRenderer>().mesh = std::make_shared<Mesh>(Mesh::Cube());
    part.AddComponent<Boom>();
    Frame();
    auto* collider = part.GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->Convex());
    auto* body = part.GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    // The first frame gives the part its collider and body; this second one lets the impulse show
    // as velocity.
    Frame();
    // Five times the local position as an impulse: it flies up, not towards +x.
    EXPECT_GT(body->Velocity().y, 0.5f);
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-3f);
}

TEST_F(Effects, BurstDropsColliderAndRendererAndPlaysItsSubEmittersOnReturn) {
    SceneObject& o = Piece("Burst", {});
    SceneObject& a = Piece("SubA", {1, 0, 0});
    SceneObject& b = Piece("SubB", {2, 0, 0});
    auto& system = *o.GetComponent<ParticleSystem>();
    // The sub-emitters are linked before Burst is added, and their order gives the numbers in the
    // log lines below.
    system.subEmitters = {*a.GetComponent<ParticleSystem>(), *b.GetComponent<ParticleSystem>()};
    o.AddComponent<Burst>();
    Frame();
    EXPECT_FALSE(system.IsPlaying());
    Press(Key::Return);
    // Asking for the base type finds a collider of whatever shape, here the box that Piece added.
    EXPECT_EQ(o.GetComponent<Collider>(), nullptr);
    EXPECT_EQ(o.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(a.GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(b.GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Sub-emitter 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Sub-emitter 1"));
}

TEST_F(Effects, TestCubeBurstsOnReturnOnlyAndEffectChangerDoesNothing) {
    SceneObject& o = Piece("Cube", {});
    o.AddComponent<TestCube>();
    // Shares the object with TestCube, so if it removed the renderer during the two idle frames
    // the next check would fail.
    o.AddComponent<EffectChanger>();
    Frame();
    Frame();
    EXPECT_NE(o.GetComponent<MeshRenderer>(), nullptr);
    // Another key first: the collider has to survive it, which ties the burst to Return and not to
    // just any press.
    Press(Key::Space);
    EXPECT_NE(o.GetComponent<Collider>(), nullptr);
    Press(Key::Return);
    EXPECT_EQ(o.GetComponent<Collider>(), nullptr);
    EXPECT_EQ(o.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_TRUE(o.GetComponent<ParticleSystem>()->IsPlaying());
}
