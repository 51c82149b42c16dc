/*
 * Starts a member with an identity local pose, which btTransform's default constructor leaves
 * unset.
 */
#include "engine/physics/PhysicsMember.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/MeshShapeData.h"

namespace engine {

PhysicsMember::PhysicsMember() { local.setIdentity(); }
PhysicsMember::~PhysicsMember() = default;

}  // namespace engine
