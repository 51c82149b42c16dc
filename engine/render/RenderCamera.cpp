/*
 * Converts between world points and pixels for one camera. WorldToScreen goes through the combined
 * projection and view matrix, while ScreenPointToRay rebuilds the way back from the field of view,
 * with no matrix inverse. Both take the picture's shape from Aspect, so they must be given the
 * same width and height to agree.
 */
#include "engine/render/RenderCamera.h"

#include <cmath>

namespace engine {
namespace {
float Aspect(int width, int height) { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
}  // namespace

Mat4 RenderCamera::ProjectionMatrix(float aspect) const {
    return Mat4::Perspective(fieldOfView, aspect, nearPlane, farPlane);
}

Mat4 RenderCamera::ViewProjection(int width, int height) const {
    return ProjectionMatrix(Aspect(width, height)) * ViewMatrix();
}

Vec3 RenderCamera::WorldToScreen(const Vec3& world, int width, int height) const {
    const Mat4 vp = ViewProjection(width, height);
    const float cx = vp.m[0][0] * world.x + vp.m[1][0] * world.y + vp.m[2][0] * world.z + vp.m[3][0];
    const float cy = vp.m[0][1] * world.x + vp.m[1][1] * world.y + vp.m[2][1] * world.z + vp.m[3][1];
    const float cw = vp.m[0][3] * world.x + vp.m[1][3] * world.y + vp.m[2][3] * world.z + vp.m[3][3];
    const float depth = Dot(world - position, rotation * Vec3::Forward());
    // A cw this near zero cannot be divided by, so only the depth is meaningful here.
    if (std::fabs(cw) < 1e-12f) return {0, 0, depth};
    return {(cx / cw * 0.5f + 0.5f) * width, (cy / cw * 0.5f + 0.5f) * height, depth};
}

Ray RenderCamera::ScreenPointToRay(const Vec2& pixel, int width, int height) const {
    const float aspect = Aspect(width, height);
    const float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    const float nx = width > 0 ? pixel.x / width * 2.0f - 1.0f : 0.0f;
    const float ny = height > 0 ? pixel.y / height * 2.0f - 1.0f : 0.0f;
    // With a 60 degree view in a 200x100 window, pixel (200, 50) gives nx 1, ny 0 and a local x of
    // about 1.155.
    const Vec3 local{nx * tanHalf * aspect, ny * tanHalf, 1.0f};
    return {position, (rotation * local).Normalized()};
}

}  // namespace engine
