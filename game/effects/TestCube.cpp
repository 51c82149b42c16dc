/*
 * Swaps an object's collider and mesh for its particles on a key press, without starting the
 * sub-emitters itself.
 */
#include "game/effects/TestCube.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

void TestCube::OnFrame() {
    if (engine::Input::KeyWentDown(engine::Key::Return)) Explode();
}

void TestCube::Explode() {
    engine::SceneObject& self = Owner();
    engine::Engine& engine = engine::Engine::Get();
    // Each part is looked up on its own, so a missing one skips only its own step.
    if (auto* collider = self.GetComponent<engine::Collider>()) engine.Destroy(*collider);
    if (auto* renderer = self.GetComponent<engine::MeshRenderer>()) engine.Destroy(*renderer);
    if (auto* particles = self.GetComponent<engine::ParticleSystem>()) particles->Play();
}
