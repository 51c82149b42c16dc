/*
 * Checks which camera and light the engine treats as the main ones, and how a camera shake affects
 * the drawn view. Objects and components are created through an Engine and changed directly, and
 * RunFrame moves time on. Main is asked again after each change, while the shake test compares
 * ViewCamera with the object's position at every step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace engine {
namespace {

// The renderer asks for the main camera and light every frame.
TEST(MainCameraTest, TheFirstActiveEnabledOneLeadsUntilItGoes) {
    Engine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Light::Main(), nullptr);
    SceneObject& first = engine.CreateObject("first");
    Camera& a = first.AddComponent<Camera>();
    Light& la = first.AddComponent<Light>();
    Camera& b = engine.CreateObject("second").AddComponent<Camera>();
    Light& lb = b.Owner().AddComponent<Light>();
    EXPECT_EQ(Camera::Main(), &a);
    EXPECT_EQ(Light::Main(), &la);
    first.SetActive(false);
    EXPECT_EQ(Camera::Main(), &b) << "an inactive camera is passed over";
    EXPECT_EQ(Light::Main(), &lb);
    first.SetActive(true);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &b) << "so is a disabled one";
    a.SetEnabled(true);
    // The next check comes before any frame has run, so Main must pass over a destroyed object at
    // once. The references to its components are not used after this.
    first.Destroy();
    EXPECT_EQ(Camera::Main(), &b) << "and one on its way out";
    engine.RunFrame(0.01f);
    EXPECT_EQ(Camera::Main(), &b);
    EXPECT_EQ(Light::Main(), &lb);
}

// A shake moves only the drawn view, stays within its amplitude, fades out
// and leaves the view exactly where the camera stands.
TEST(MainCameraTest, AShakeJittersTheDrawnViewBrieflyAndLeavesPickingAlone) {
    Engine engine;
    SceneObject& o = engine.CreateObject("camera");
    o.SetPosition({0, 3, -6});
    Camera& camera = o.AddComponent<Camera>();
    const Ray before = camera.ScreenPointToRay({270, 480}, 540, 960);
    // Time passes before the shake, so its length has to be counted from the call to Shake.
    engine.RunFrame(0.5f);
    camera.Shake();
    float largest = 0;
    int moved = 0;
    // Each pass checks the view and then advances 1/120 second. The loop ends at most 5 ms before
    // the shake does, so the 10 ms frame after it carries the time past the end.
    for (float t = 0; t < Camera::kShakeSeconds - 0.005f; t += 1.0f / 120.0f) {
        const Vec3 offset = camera.ViewCamera().position - o.Position();
        largest = std::max(largest, offset.Magnitude());
        moved += offset.Magnitude() > 0.005f ? 1 : 0;
        EXPECT_NEAR(offset.z, 0, 1e-5f) << "across the view, not into it";
        const Ray ray = camera.ScreenPointToRay({270, 480}, 540, 960);
        EXPECT_EQ(ray.origin, before.origin) << "picking does not shake";
        engine.RunFrame(1.0f / 120.0f);
    }
    EXPECT_GT(moved, 10) << "the view visibly moves for most of the shake";
    EXPECT_GT(largest, 0.5f * Camera::kShakeAmplitude);
    // The small allowance covers float rounding when the position is subtracted again.
    EXPECT_LE(largest, Camera::kShakeAmplitude + 1e-5f);
    engine.RunFrame(0.01f);
    EXPECT_EQ(camera.ViewCamera().position, o.Position()) << "settled where the camera stands";
}

}  // namespace
}  // namespace engine
