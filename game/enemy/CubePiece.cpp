/*
 * Throws a fragment clear of its broken voxel, waits, then shrinks it to nothing: Destroy starts
 * this, and OnFrame idles until the delay sets _decreasing.
 */
#include "game/enemy/CubePiece.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

void CubePiece::Destroy() {
    engine::SceneObject& self = Owner();
    // Detaching comes first: the local position read below is then the world position, and Voxel's
    // release loop counts on the piece leaving.
    self.SetParent(nullptr, engine::ParentMode::KeepWorldPose);
    self.SetLocalScale(self.LocalScale() * 0.8f);
    if (!self.GetComponent<engine::BoxCollider>()) self.AddComponent<engine::BoxCollider>();
    auto& body = self.AddComponent<engine::RigidBody>();
    const engine::Vec3 p = self.LocalPosition();
    // A piece at (1, 2, 0) gets (3, 1.8, 0): the upward share is damped.
    body.AddImpulse({p.x * Force, p.y * Force * 0.3f, p.z * Force});
    StartTask(SetDecreasingDelay(0.75f));
}

engine::FrameTask CubePiece::SetDecreasingDelay(float delay) {
    co_await engine::Seconds{delay};
    _decreasing = true;
}

void CubePiece::OnFrame() {
    if (!_decreasing) return;
    engine::SceneObject& self = Owner();
    const float dt = engine::Time::DeltaTime();
    const engine::Vec3 s = self.LocalScale() - _scaleDecrease * dt;
    self.SetLocalScale(s);
    // Only x decides: a piece whose y or z runs out first keeps shrinking.
    if (s.x <= 0) self.Destroy();
}
