/*
 * Takes the first of two camera and light pairs out of use by deactivating, disabling and
 * destroying it, and expects the static Main() lookups to answer with the second pair.
 */
#include <gtest/gtest.h>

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
    // The lookup is checked both before and after the next frame, so a destroyed object has to be
    // passed over at once, not just when the frame has run.
    first.Destroy();
    EXPECT_EQ(Camera::Main(), &b) << "and one on its way out";
    engine.RunFrame(0.01f);
    EXPECT_EQ(Camera::Main(), &b);
    EXPECT_EQ(Light::Main(), &lb);
}

}  // namespace
}  // namespace engine
