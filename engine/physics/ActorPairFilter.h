#pragma once
// Decides which pairs of Bullet bodies the broadphase hands on. Bodies that
// move with one frame object never touch each other; two bodies that are
// neither dynamic nor triggers have nothing to report; a dynamic body
// without solid colliders touches nothing; otherwise the layer matrix
// decides. Debris that ignores its own layer therefore costs no pairs.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

class PhysicsActor;

class ActorPairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    static bool MayTouch(const PhysicsActor& a, const PhysicsActor& b);
};

}  // namespace engine
