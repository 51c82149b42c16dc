/*
 * Checks projection from world to screen and back to a ray. The first two tests fix the axis and
 * sign conventions with positions worked out by hand. The last feeds WorldToScreen's result into
 * ScreenPointToRay, so the two must agree for a camera that is both moved and turned.
 */
#include "engine/render/RenderCamera.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RenderCamera, WorldRightUpAndForwardLandWhereTheyShould) {
    RenderCamera camera;
    camera.position = {0, 0, -10};
    const Vec3 centre = camera.WorldToScreen({0, 0, 0}, 200, 100);
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(camera.WorldToScreen({1, 0, 0}, 200, 100).x, 100.0f) << "+x is to the right";
    EXPECT_GT(camera.WorldToScreen({0, 1, 0}, 200, 100).y, 50.0f) << "+y is up";
    EXPECT_LT(camera.WorldToScreen({0, 0, -20}, 200, 100).z, 0.0f) << "behind the camera";
}

TEST(RenderCamera, TurningRightBringsPlusXIntoView) {
    RenderCamera camera;
    camera.position = {0, 0, 0};
    camera.rotation = Quat::AngleAxis(90.0f, Vec3::Up());
    // A quarter turn about up swings the view from +z to +x, so a point 5 along +x sits mid-screen
    // (50 of 100) at depth 5.
    const Vec3 p = camera.WorldToScreen({5, 0, 0}, 100, 100);
    EXPECT_NEAR(p.x, 50.0f, 1e-3f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
    // Looking along +x, world +z is to the left.
    EXPECT_LT(camera.WorldToScreen({5, 0, 1}, 100, 100).x, 50.0f);
}

TEST(RenderCamera, ScreenPointToRayPassesThroughTheProjectedPoint) {
    RenderCamera camera;
    camera.position = {1, 2, -7};
    camera.rotation = Quat::Euler(15.0f, -30.0f, 0.0f);
    camera.fieldOfView = 50.0f;
    const Vec3 targets[] = {{0, 0, 0}, {2, -1, 3}, {-4, 3, 1}};
    for (const Vec3& target : targets) {
        const Vec3 s = camera.WorldToScreen(target, 640, 480);
        const Ray ray = camera.ScreenPointToRay({s.x, s.y}, 640, 480);
        const Vec3 toTarget = target - ray.origin;
        // The dot product is a distance along the ray only while the direction has unit length,
        // which is checked below.
        const Vec3 closest = ray.origin + ray.direction * Dot(toTarget, ray.direction);
        EXPECT_NEAR((closest - target).Magnitude(), 0.0f, 1e-3f);
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
