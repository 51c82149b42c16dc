/*
 * Answers overlap and penetration questions by giving Bullet temporary collision objects that are
 * never added to the world. OverlapBox tests a probe box against the scene and lets
 * OverlapCallback turn contacts into a list of distinct colliders. ComputePenetration builds both
 * colliders' shapes at the poses passed in, tests just that pair, and takes the deepest contact
 * from PenetrationCallback.
 */
#include "engine/physics/ShapeQueries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShapeBuilder.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsMember.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/SimulationWorld.h"

namespace engine {
namespace {

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    LayerMask mask = 0;
    bool ignoreTriggers = false;
    std::vector<Collider*>* out = nullptr;

    // Replaces Bullet's own group and mask filter with a coarse check on the whole actor, which
    // spares the contact tests for those that cannot match. Objects without an actor are skipped.
    // An actor's layer bits can match while a single member does not, hence the second check per
    // member in addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* a = static_cast<const PhysicsActor*>(o->getUserPointer());
        return a && (a->layerBits & mask) != 0 && !(ignoreTriggers && a->trigger);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are near but still apart; a distance of exactly zero,
        // mere touching, counts as overlap here.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe can arrive on either side of the pair, and the child index must come from the
        // same side as the other object, or MemberAt would look up the wrong collider.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const auto* a = static_cast<const PhysicsActor*>(other->getUserPointer());
        const PhysicsMember* m = a ? a->MemberAt(probeFirst ? index1 : index0) : nullptr;
        // One collider can produce several contact points, so it is added only if not yet listed.
        if (m && PhysicsScene::Visible(*m, mask, ignoreTriggers) &&
            std::find(out->begin(), out->end(), m->collider) == out->end())
            out->push_back(m->collider);
        return 0;
    }
};

struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* a = nullptr;
    float deepest = 0.0f;
    btVector3 normal{0, 0, 0};
    bool found = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        // Since deepest starts at zero, only real penetration is recorded: contacts at 0.01, -0.02
        // and -0.05 leave -0.05, while touching alone leaves found false.
        if (d >= deepest) return 0;
        deepest = d;
        // Bullet's normal points from the second object to the first.
        normal = w0->getCollisionObject() == a ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        found = true;
        return 0;
    }
};

}  // namespace

std::vector<Collider*> ShapeQueries::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                                LayerMask mask, bool ignoreTriggers) {
    std::vector<Collider*> out;
    // Negative half extents describe the same box as positive ones.
    auto box = ColliderShapeBuilder::MakeBox(Abs(halfExtents));
    btCollisionObject probe;
    probe.setCollisionShape(box.get());
    probe.setWorldTransform(ToBt(center, rotation.Normalized()));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.mask = mask;
    cb.ignoreTriggers = ignoreTriggers;
    cb.out = &out;
    _scene.World().contactTest(&probe, cb);
    return out;
}

bool ShapeQueries::ComputePenetration(const Collider& a, const Vec3& positionA, const Quat& rotationA,
                                      const Collider& b, const Vec3& positionB, const Quat& rotationB,
                                      Vec3& direction, float& distance) {
    direction = {};
    distance = 0.0f;
    PhysicsMember shapeA, shapeB;
    btVector3 centerA, centerB;
    // Only the scale is taken from the owners; position and rotation come from the arguments, so
    // poses the colliders do not have can be tried.
    if (!_scene.Shapes().Build(a.Geometry(), a.Owner().LossyScale(), false, shapeA, centerA) ||
        !_scene.Shapes().Build(b.Geometry(), b.Owner().LossyScale(), false, shapeB, centerB))
        return false;
    // Bullet has no test between two triangle meshes.
    if (shapeA.concave && shapeB.concave) return false;
    btCollisionObject objectA, objectB;
    objectA.setCollisionShape(shapeA.shape.get());
    objectB.setCollisionShape(shapeB.shape.get());
    // The center is an offset in the collider's own frame, so it is multiplied on the right and
    // turns with the rotation: (1, 0, 0) under a half turn about y lands at the position plus (-1,
    // 0, 0).
    objectA.setWorldTransform(ToBt(positionA, rotationA.Normalized()) * btTransform(btQuaternion::getIdentity(), centerA));
    objectB.setWorldTransform(ToBt(positionB, rotationB.Normalized()) * btTransform(btQuaternion::getIdentity(), centerB));
    PenetrationCallback cb;
    cb.a = &objectA;
    _scene.World().contactPairTest(&objectA, &objectB, cb);
    if (!cb.found) return false;
    btVector3 n = cb.normal;
    n.safeNormalize();
    direction = FromBt(n);
    // Penetration depths are negative in Bullet, so -0.05 is returned as 0.05.
    distance = -cb.deepest;
    return true;
}

}  // namespace engine
