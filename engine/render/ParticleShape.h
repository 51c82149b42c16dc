#pragma once
// Where a particle system's particles start and which way they fly, in the
// system's local space. The hemisphere, cone and box open along local +y so
// that an unrotated emitter throws upwards.
#include "engine/core/Random.h"
#include "engine/core/Vec3.h"

namespace engine {

enum class ParticleShapeKind {
    Sphere,      // anywhere inside the ball, flying outwards
    Hemisphere,  // the upper half of the ball, flying outwards
    Cone,        // from a disc of `radius`, spreading up to `angle` from +y
    Box,         // anywhere inside the box, flying up
};

struct ParticleShape {
    ParticleShapeKind kind = ParticleShapeKind::Sphere;
    float radius = 0.5f;
    float angle = 25.0f;  // cone half-angle in degrees
    Vec3 boxSize{1, 1, 1};

    struct Sample {
        Vec3 position;
        Vec3 direction;  // unit length
    };
    Sample Pick(Random& random) const;
};

}  // namespace engine
