/*
 * Declares two queries that run against the referenced PhysicsScene, which must outlive this
 * object.
 */
#pragma once
// Box overlap and collider penetration, through Bullet's contact tests.
#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Layers.h"

namespace engine {

class Collider;
class PhysicsScene;

class ShapeQueries {
public:
    explicit ShapeQueries(PhysicsScene& scene) : _scene(scene) {}

    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                      LayerMask mask, bool ignoreTriggers);
    // On true, moving a by distance along direction undoes the deepest contact; on false, both
    // outputs are zero, whatever they held before.
    bool ComputePenetration(const Collider& a, const Vec3& positionA, const Quat& rotationA, const Collider& b,
                            const Vec3& positionB, const Quat& rotationB, Vec3& direction, float& distance);

private:
    PhysicsScene& _scene;
};

}  // namespace engine
