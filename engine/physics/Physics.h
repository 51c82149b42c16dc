#pragma once
// Queries on the physics world of the running engine. Directions need not be
// unit length; a ray reports only colliders it enters (not one that holds its
// origin). Without a world they find nothing (logged once).
#include <limits>
#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerQuery.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);

    // The nearest hit within maxDistance.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = Layers::kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::Collide);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = Layers::kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::Collide);
    // Every hit within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                              LayerMask mask = Layers::kDefaultRaycastLayers,
                                              TriggerQuery triggers = TriggerQuery::Collide);
    // The colliders touching or inside the box (half size, rotation about its centre).
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& rotation = Quat::Identity(),
                                             LayerMask mask = Layers::kAllLayers,
                                             TriggerQuery triggers = TriggerQuery::Collide);
    // With collider A's object placed at (positionA, rotationA) and B's at
    // (positionB, rotationB), both at their current scale: when they overlap,
    // true with the unit direction to move A along and the distance that
    // separates them.
    static bool ComputePenetration(const Collider& a, const Vec3& positionA, const Quat& rotationA,
                                   const Collider& b, const Vec3& positionB, const Quat& rotationB, Vec3& direction,
                                   float& distance);
    // Ignoring layer pairs (both ways) in the collision matrix.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
};

}  // namespace engine
