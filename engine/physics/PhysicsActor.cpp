#include "engine/physics/PhysicsActor.h"

#include "engine/physics/PhysicsMember.h"

namespace engine {

PhysicsActor::PhysicsActor() = default;
PhysicsActor::~PhysicsActor() = default;

PhysicsMember* PhysicsActor::MemberAt(int childIndex) const {
    if (members.empty()) return nullptr;
    // A direct actor's shape is its one member; Bullet's index is then a
    // triangle or nothing.
    if (!compound) return members.front();
    if (childIndex < 0 || childIndex >= static_cast<int>(members.size())) return nullptr;
    return members[static_cast<size_t>(childIndex)];
}

}  // namespace engine
