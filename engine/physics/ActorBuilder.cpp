/*
 * Brings a Bullet body in line with its actor's current members. Rebuild derives the filter data,
 * picks the shape, creates or updates the body, sets flags and mass, and last adds it to the
 * world, adds it anew or refreshes its bounds. That order counts, because Bullet reads shape,
 * flags and mass while adding.
 */
#include "engine/physics/ActorBuilder.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <bit>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Layers.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/PhysicsMember.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SimulationWorld.h"

namespace engine {
namespace {

// An offset shorter than 1e-6 counts as none; in a rotation matrix, a diagonal of ones leaves
// nothing for the other entries.
bool IsIdentity(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return t.getOrigin().length2() < 1e-12f && b[0].x() > 1 - 1e-7f && b[1].y() > 1 - 1e-7f && b[2].z() > 1 - 1e-7f;
}

}  // namespace

// An actor is a trigger only if it is not dynamic, has members and all of them are triggers. For
// solidCount only none versus some matters, as in the pair filter: going from 0 to 1 reports a
// change, 1 to 2 by itself does not.
bool ActorBuilder::UpdateFilterData(PhysicsActor& a) {
    bool trigger = !a.IsDynamic() && !a.members.empty();
    int solids = 0;
    LayerMask bits = 0, collide = 0;
    for (const PhysicsMember* m : a.members) {
        trigger = trigger && m->trigger;
        if (!m->trigger) ++solids;
        bits |= Layers::MaskOf(m->layer);
        collide |= _scene._layerMatrix[static_cast<size_t>(m->layer & 31)];
    }
    const bool changed = trigger != a.trigger || bits != a.layerBits || collide != a.collideMask ||
                         (solids == 0) != (a.solidCount == 0);
    a.trigger = trigger;
    a.solidCount = solids;
    a.layerBits = bits;
    a.collideMask = collide;
    return changed;
}

void ActorBuilder::Rebuild(PhysicsActor& a) {
    const bool filterChanged = UpdateFilterData(a);

    if (a.IsDynamic()) {
        // A lone member at the body's origin lends its shape directly; an offset needs a compound
        // to carry it.
        const bool wantCompound =
            a.members.size() > 1 || (a.members.size() == 1 && !IsIdentity(a.members.front()->local));
        if (wantCompound && !a.compound) {
            a.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(a.members.size()));
            for (size_t i = 0; i < a.members.size(); ++i) {
                a.compound->addChildShape(a.members[i]->local, a.members[i]->shape.get());
                a.members[i]->childIndex = static_cast<int>(i);
            }
        } else if (!wantCompound && a.compound) {
            // The body still points at this compound until setCollisionShape below, so it is
            // handed to the scene instead of being destroyed here.
            _scene._retired.push_back(std::move(a.compound));
        }
    }

    btCollisionShape* shape;
    if (a.compound) {
        a.compound->recalculateLocalAabb();
        shape = a.compound.get();
    } else if (!a.members.empty()) {
        shape = a.members.front()->shape.get();
    } else {
        if (!a.emptyShape) a.emptyShape = std::make_unique<btEmptyShape>();
        shape = a.emptyShape.get();
    }

    bool add = !a.inWorld;
    if (!a.object) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        info.m_startWorldTransform = _scene.ActorTransform(a);
        a.object.reset(_scene._bodyMemory.Make(info));
        // ActorPairFilter finds the actor through this pointer and rejects a body without one, so
        // it must be set before the body is added.
        a.object->setUserPointer(&a);
        if (a.IsDynamic()) {
            // Small fast pieces gain nothing visible from gyroscopic terms.
            a.object->setFlags(a.object->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            a.object->setLinearVelocity(ToBt(a.body->_velocity));
            a.object->setAngularVelocity(ToBt(a.body->_angularVelocity));
        } else {
            a.object->setCollisionFlags(a.object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Before adding: the world would put a body without mass to sleep.
            a.object->setActivationState(DISABLE_DEACTIVATION);
        }
    } else if (a.object->getCollisionShape() != shape) {
        a.object->setCollisionShape(shape);
        // Existing pairs hold collision algorithms chosen for the old shape; dropping them makes
        // Bullet choose again.
        if (a.inWorld)
            _scene._broadphase->getOverlappingPairCache()->cleanProxyFromPairs(a.object->getBroadphaseHandle(),
                                                                      _scene._dispatcher.get());
    }
    // Dynamic bodies keep the pose the simulation gave them.
    if (!a.IsDynamic() && !a.compound) a.object->setWorldTransform(_scene.ActorTransform(a));

    int flags = a.object->getCollisionFlags();
    if (a.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    a.object->setCollisionFlags(flags);
    // Must precede addRigidBody: the body was built with mass 0, which Bullet treats as static.
    if (a.IsDynamic()) ApplyMassAndGravity(a);

    if (a.inWorld && filterChanged) {
        // Pairs are filtered when they form; start over to filter them anew.
        _scene._world->removeRigidBody(a.object.get());
        add = true;
    }
    if (add) {
        // A body on one layer that ignores itself is kept apart (debris).
        const bool solitary = std::has_single_bit(a.layerBits) && (a.collideMask & a.layerBits) == 0;
        // With layerBits 32 and bit 5 clear in collideMask, countr_zero gives 5, which selects the
        // solitary group.
        const int group = solitary ? LayeredBroadphase::SolitaryGroup(std::countr_zero(a.layerBits)) : 1;
        _scene._world->addRigidBody(a.object.get(), group, -1);  // bounds from its pose now
        a.inWorld = true;
    } else {
        // The shape or pose may have changed without a new add, so the bounds are refreshed by
        // hand.
        _scene._world->updateSingleAabb(a.object.get());
    }
}

void ActorBuilder::ApplyMassAndGravity(PhysicsActor& a) {
    RigidBody& b = *a.body;
    float mass = b._mass;
    // Written this way so that NaN is caught as well as zero and negative mass.
    if (!(mass > 0.0f)) {
        Log::Warning("Rigid body on \"{0}\" has mass {1}; using 1e-6", b.Owner().Name(), mass);
        mass = 1e-6f;
    }
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of diameter 1, when there is no shape
    // Without solid members the default stays: a mass of 2 gets 0.2 per axis.
    if (a.solidCount > 0) a.object->getCollisionShape()->calculateLocalInertia(mass, inertia);
    a.object->setMassProps(mass, inertia);
    a.object->updateInertiaTensor();
    int flags = a.object->getFlags();
    if (b._useGravity) {
        a.object->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        // setGravity stores a force computed from the mass, so it comes after setMassProps.
        a.object->setGravity(_scene._world->getGravity());
    } else {
        a.object->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        // Clears what an earlier call set; the flag only keeps the world from applying its own
        // gravity.
        a.object->setGravity(btVector3(0, 0, 0));
    }
}

}  // namespace engine
