#pragma once
#include "engine/core/Mat4.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// A perspective camera placed in the world; it looks along rotation * +z.
struct RenderCamera {
    Vec3 position{0, 0, -10};
    Quat rotation;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;

    Mat4 ViewMatrix() const { return Mat4::View(position, rotation); }
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewProjection(int width, int height) const;
    // Pixel position (origin bottom-left) and distance along the view axis;
    // z is negative for points behind the camera.
    Vec3 WorldToScreen(const Vec3& world, int width, int height) const;
    // The ray from the camera through a pixel position (origin bottom-left).
    Ray ScreenPointToRay(const Vec2& pixel, int width, int height) const;
};

}  // namespace engine
