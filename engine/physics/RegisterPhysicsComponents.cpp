/*
 * Registers RigidBody and the box, sphere and mesh colliders through one RegisterComponent call
 * each; a component type left out here is not registered by this function.
 */
#include "engine/physics/RegisterPhysicsComponents.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents() {
    RegisterComponent<RigidBody>();
    RegisterComponent<BoxCollider>();
    RegisterComponent<SphereCollider>();
    RegisterComponent<MeshCollider>();
}

}  // namespace engine
