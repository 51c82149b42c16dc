/*
 * Builds the transforms that take points from object space to clip space. The static functions
 * fill in single matrices and operator* chains them, with the right-hand one applied first, as in
 * Perspective * View * TRS. The two Multiply functions ignore the bottom row and never divide by
 * w, so they fit affine matrices, not perspective ones.
 */
#pragma once
// Column-major 4x4 matrix (m[column][row]), as OpenGL reads it.
#include <cmath>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }

    // Each of the first three columns is a scaled axis after rotation, so scale acts first, then
    // rotation, then translation. With s.x = 2, no rotation and t.x = 5, a point at x = 1 lands at
    // 2 * 1 + 5 = 7.
    static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s) {
        Mat4 out;
        const Vec3 cx = r * Vec3{s.x, 0, 0};
        const Vec3 cy = r * Vec3{0, s.y, 0};
        const Vec3 cz = r * Vec3{0, 0, s.z};
        out.m[0][0] = cx.x; out.m[0][1] = cx.y; out.m[0][2] = cx.z; out.m[0][3] = 0;
        out.m[1][0] = cy.x; out.m[1][1] = cy.y; out.m[1][2] = cy.z; out.m[1][3] = 0;
        out.m[2][0] = cz.x; out.m[2][1] = cz.y; out.m[2][2] = cz.z; out.m[2][3] = 0;
        out.m[3][0] = t.x;  out.m[3][1] = t.y;  out.m[3][2] = t.z;  out.m[3][3] = 1;
        return out;
    }

    Mat4 operator*(const Mat4& b) const {
        Mat4 out;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[k][r] * b.m[c][k];
                out.m[c][r] = s;
            }
        return out;
    }

    Vec3 MultiplyPoint(const Vec3& p) const {
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    }
    // Leaves out the translation column, so directions and offsets don't shift with position.
    Vec3 MultiplyVector(const Vec3& v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
                m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }

    // Perspective projection for OpenGL clip space; eye space looks along -z.
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
        Mat4 out;
        const float f = 1.0f / std::tan(fovYDeg * 0.5f * 3.14159265358979f / 180.0f);
        out.m[0][0] = f / aspect; out.m[1][1] = f;
        // The -1 puts -z into w, which gives the perspective divide. With zNear 1 and zFar 3 the
        // depth terms are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
        out.m[2][2] = (zFar + zNear) / (zNear - zFar); out.m[2][3] = -1;
        out.m[3][2] = 2 * zFar * zNear / (zNear - zFar); out.m[3][3] = 0;
        return out;
    }

    // Here n and f are distances along -z, and each pair of bounds must differ or the division is
    // by zero.
    static Mat4 Ortho(float l, float r, float b, float t, float n, float f) {
        Mat4 out;
        out.m[0][0] = 2 / (r - l); out.m[1][1] = 2 / (t - b); out.m[2][2] = -2 / (f - n);
        out.m[3][0] = -(r + l) / (r - l); out.m[3][1] = -(t + b) / (t - b); out.m[3][2] = -(f + n) / (f - n);
        return out;
    }

    // View matrix of a camera at `eye` with rotation `rot` in the left-handed world.
    // Eye x = world right, eye y = up, eye -z = forward. This mirrors handedness,
    // so the renderer treats clockwise world-space winding as front-facing.
    static Mat4 View(const Vec3& eye, const Quat& rot) {
        const Vec3 r = rot * Vec3::Right(), u = rot * Vec3::Up(), f = rot * Vec3::Forward();
        Mat4 out;
        out.m[0][0] = r.x; out.m[1][0] = r.y; out.m[2][0] = r.z;
        out.m[0][1] = u.x; out.m[1][1] = u.y; out.m[2][1] = u.z;
        out.m[0][2] = -f.x; out.m[1][2] = -f.y; out.m[2][2] = -f.z;
        // Moves the eye to the origin; the forward term is positive because its row is already
        // negated.
        out.m[3][0] = -Dot(r, eye); out.m[3][1] = -Dot(u, eye); out.m[3][2] = Dot(f, eye);
        return out;
    }
};

}  // namespace engine
