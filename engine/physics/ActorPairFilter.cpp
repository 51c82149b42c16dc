/*
 * Looks up the actor behind each proxy and applies MayTouch, whose answer is the same whichever
 * body comes first.
 */
#include "engine/physics/ActorPairFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/PhysicsActor.h"

namespace engine {

bool ActorPairFilter::MayTouch(const PhysicsActor& a, const PhysicsActor& b) {
    if (a.frameId == b.frameId) return false;
    const bool da = a.IsDynamic(), db = b.IsDynamic();
    if ((da && a.solidCount == 0) || (db && b.solidCount == 0)) return false;
    if (!da && !db && !a.trigger && !b.trigger) return false;
    // Both sides must agree: if a's mask includes b's layer but b's mask lacks a's, the pair is
    // dropped.
    return (a.collideMask & b.layerBits) != 0 && (b.collideMask & a.layerBits) != 0;
}

bool ActorPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const auto* a0 = static_cast<const PhysicsActor*>(o0->getUserPointer());
    const auto* a1 = static_cast<const PhysicsActor*>(o1->getUserPointer());
    // A body with no actor behind it gets no pairs.
    if (!a0 || !a1) return false;
    return MayTouch(*a0, *a1);
}

}  // namespace engine
