/*
 * Turns an object into a particle burst on a key press: its solid, visible form goes first, then
 * the particles start.
 */
#include "game/effects/Burst.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

void Burst::OnFrame() {
    if (engine::Input::KeyWentDown(engine::Key::Return)) Explode();
}

void Burst::Explode() {
    engine::SceneObject& self = Owner();
    engine::Engine& engine = engine::Engine::Get();
    if (auto* collider = self.GetComponent<engine::Collider>()) engine.Destroy(*collider);
    if (auto* renderer = self.GetComponent<engine::MeshRenderer>()) engine.Destroy(*renderer);
    auto* particles = self.GetComponent<engine::ParticleSystem>();
    // The collider and renderer are dealt with by now, so an object without particles still
    // vanishes.
    if (!particles) return;
    particles->Play();
    for (size_t i = 0; i < particles->subEmitters.size(); ++i) {
        engine::Log::Info("Sub-emitter {0}", i);
        // An empty entry is logged too but plays nothing.
        if (engine::ParticleSystem* sub = particles->subEmitters[i].Get()) sub->Play();
    }
}
