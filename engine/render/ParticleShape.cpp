/*
 * Turns uniform random numbers into a start point and a unit direction, reshaping them for the
 * round shapes so that samples do not crowd at a centre or pole.
 */
#include "engine/render/ParticleShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Uniform over the unit sphere's surface.
Vec3 RandomDirection(Random& random) {
    // Equal steps in height cut equal areas from a sphere, so a uniform z with a uniform turn
    // favours no pole.
    const float z = random.Range(-1.0f, 1.0f);
    const float a = random.Range(0.0f, 2.0f * kPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

ParticleShape::Sample ParticleShape::Pick(Random& random) const {
    const float r = std::max(0.0f, radius);
    switch (kind) {
        case ParticleShapeKind::Hemisphere:
        case ParticleShapeKind::Sphere: {
            Vec3 dir = RandomDirection(random);
            if (kind == ParticleShapeKind::Hemisphere) dir.y = std::fabs(dir.y);
            // The cube root spreads start points evenly through the volume.
            const float depth = r * std::cbrt(random.Value());
            return {dir * depth, dir};
        }
        case ParticleShapeKind::Cone: {
            const float a = random.Range(0.0f, 2.0f * kPi);
            // Area grows with the square of the distance, so the root evens out the disc: a draw
            // of 0.25 lands at half the radius.
            const float d = r * std::sqrt(random.Value());
            const Vec3 start{d * std::cos(a), 0, d * std::sin(a)};
            // Uniform over the spherical cap within the half-angle.
            const float half = std::clamp(angle, 0.0f, 180.0f) * kPi / 180.0f;
            // At 25 degrees this draws from about 0.906 to 1; drawing the angle itself would crowd
            // directions around +y.
            const float cosTheta = random.Range(std::cos(half), 1.0f);
            const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
            const float b = random.Range(0.0f, 2.0f * kPi);
            return {start, Vec3{sinTheta * std::cos(b), cosTheta, sinTheta * std::sin(b)}};
        }
        case ParticleShapeKind::Box: {
            // A negative side counts as zero, which keeps each range in order.
            const Vec3 h = Max(boxSize, Vec3{}) * 0.5f;
            return {Vec3{random.Range(-h.x, h.x), random.Range(-h.y, h.y), random.Range(-h.z, h.z)}, Vec3::Up()};
        }
    }
    return {Vec3{}, Vec3::Up()};
}

}  // namespace engine
