/*
 * Static front for the current PhysicsWorld: calls look it up through World() and forward to it,
 * or fall back to a default result when there is none. Nothing is kept here except the flag that
 * limits the error to one log line.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

PhysicsWorld* World() {
    PhysicsWorld* w = PhysicsWorld::Current();
    // Static, so the error appears once per process, even if several worlds come and go.
    static bool warned = false;
    if (!w && !warned) {
        warned = true;
        Log::Error("Physics query without a physics world: nothing is found");
    }
    return w;
}

}  // namespace

Vec3 Physics::Gravity() {
    PhysicsWorld* w = World();
    // Without a world this is the gravity of default settings.
    return w ? w->Gravity() : PhysicsSettings{}.gravity;
}

void Physics::SetGravity(const Vec3& gravity) {
    if (PhysicsWorld* w = World()) w->SetGravity(gravity);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      TriggerQuery triggers) {
    // Reset before the lookup, so without a world the caller gets an empty hit instead of an old
    // one.
    hit = {};
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      TriggerQuery triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask, TriggerQuery triggers) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(origin, direction, maxDistance, mask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                           LayerMask mask, TriggerQuery triggers) {
    PhysicsWorld* w = World();
    return w ? w->OverlapBox(center, halfExtents, rotation, mask, triggers) : std::vector<Collider*>{};
}

bool Physics::ComputePenetration(const Collider& a, const Vec3& positionA, const Quat& rotationA, const Collider& b,
                                 const Vec3& positionB, const Quat& rotationB, Vec3& direction, float& distance) {
    // Both outputs get defined values even when no world can fill them.
    direction = {};
    distance = 0.0f;
    PhysicsWorld* w = World();
    return w && w->ComputePenetration(a, positionA, rotationA, b, positionB, rotationB, direction, distance);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The matrix stores which layers collide, so the flag is inverted: ignore = true stores
    // collide = false.
    if (PhysicsWorld* w = World()) w->SetLayersCollide(layerA, layerB, !ignore);
}

}  // namespace engine
