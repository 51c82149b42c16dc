#pragma once
#include "engine/core/Vec3.h"

namespace engine {

// How kinematic bodies and colliders without a body are handed to the
// solver. ByParent gathers those that share a parent object into a few
// compound bodies (split by trigger flag, layer and region), so a spinning
// target of thousands of voxels moves as a handful of bodies; every
// collider still reports its own contacts and hits. PerCollider gives each
// its own body (kept for comparison).
enum class KinematicGrouping { ByParent, PerCollider };

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    KinematicGrouping grouping = KinematicGrouping::ByParent;
    // Non-convex mesh colliders are hit by rays on their front faces only
    // unless this is set.
    bool queriesHitBackfaces = false;
    int solverIterations = 10;
};

}  // namespace engine
