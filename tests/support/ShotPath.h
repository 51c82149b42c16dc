#pragma once
// Whether a ball fired from `start` with `force` (a velocity: unit mass)
// meets a voxel first on its flight, traced in short steps through the
// physics scene's colliders.
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemy/Voxel.h"

namespace test {

inline bool PathMeetsAVoxel(const engine::Vec3& start, const engine::Vec3& force) {
    using engine::Physics;
    engine::Vec3 prev = start;
    for (float t = 0.01f; t < 1.5f; t += 0.01f) {
        const engine::Vec3 p = start + force * t + Physics::Gravity() * (0.5f * t * t);
        engine::RaycastHit hit;
        if (Physics::Raycast(prev, p - prev, hit, (p - prev).Magnitude()))
            return hit.collider->Owner().GetComponent<Voxel>() != nullptr;
        prev = p;
    }
    return false;
}

}  // namespace test
