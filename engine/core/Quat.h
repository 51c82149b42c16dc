/*
 * Builds, combines and applies rotations stored as four floats. In a product the right-hand factor
 * acts first, which Euler depends on for its order.
 */
#pragma once
// Unit quaternion rotation. Positive angles about y turn +z towards +x.
#include <cmath>

#include "engine/core/Vec3.h"

namespace engine {

struct Quat {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat& o) const = default;

    static constexpr Quat Identity() { return {}; }

    // The stored parts use half the angle: 90 degrees about y gives about (0, 0.707, 0, 0.707).
    static Quat AngleAxis(float degrees, const Vec3& axis) {
        const Vec3 n = axis.Normalized();
        const float half = degrees * 0.5f * 3.14159265358979f / 180.0f;
        const float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }

    // Rotation about z, then x, then y (degrees).
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
               AngleAxis(zDeg, Vec3::Forward());
    }

    constexpr Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }

    // Rotates without building a matrix, for unit quaternions only. With 90 degrees about y and v
    // = (0, 0, 1), t is (1.414, 0, 0) and the sum is (1, 0, 0).
    constexpr Vec3 operator*(const Vec3& v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }

    // The conjugate, which equals the inverse only at unit length.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }

    Quat Normalized() const {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A length near zero gives identity.
        return m > 1e-12f ? Quat{x / m, y / m, z / m, w / m} : Quat{};
    }
};

}  // namespace engine
