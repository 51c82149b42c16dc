/*
 * Gives a part of an object what it needs to be thrown outward once, reusing the collider, mesh
 * and body it already has.
 */
#include "game/effects/Boom.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

void Boom::OnFirstFrame() {
    engine::SceneObject& self = Owner();
    auto* collider = self.GetComponent<engine::MeshCollider>();
    if (!collider) collider = &self.AddComponent<engine::MeshCollider>();
    if (!collider->GetMesh())
        if (auto* renderer = self.GetComponent<engine::MeshRenderer>()) collider->SetMesh(renderer->mesh);
    collider->SetConvex(true);
    auto* body = self.GetComponent<engine::RigidBody>();
    if (!body) body = &self.AddComponent<engine::RigidBody>();
    // A part at local (0, 2, 0) gets (0, 10, 0); one at the origin gets no push.
    body->AddImpulse(self.LocalPosition() * kImpulseFactor);
}
