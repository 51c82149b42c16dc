// Appearing panels fade and grow in over a fifth of a second of unscaled
// time, and are never left half-faded.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/FadeIn.h"

namespace {

// Follows a panel's alpha and scale frame by frame while FadeIn runs. The constructor hides the
// panel before adding the components, so the fade begins with each test's own SetActive(true). The
// engine member must stay declared above the panel, whose initialiser uses it.
class FadeInTest : public ::testing::Test {
protected:
    FadeInTest() {
        panel.SetActive(false);
        group = &panel.AddComponent<engine::CanvasGroup>();
        panel.AddComponent<FadeIn>();
    }
    void Frames(int n, float seconds = 0.05f) {
        for (int i = 0; i < n; ++i) engine.RunFrame(seconds);
    }
    engine::Engine engine;
    engine::SceneObject& panel = engine.CreateObject("Panel");
    engine::CanvasGroup* group = nullptr;
};

TEST_F(FadeInTest, FadesAndGrowsInWhenShown) {
    panel.SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 0.85f);
    // Two frames of 0.05 make 0.1 seconds, half of the fade; three more pass its end.
    Frames(2);
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_LT(group->alpha, 1.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 1.0f);
}

TEST_F(FadeInTest, RunsWhileGameTimeIsStopped) {
    engine.SetTimeScale(0);
    panel.SetActive(true);
    Frames(5);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(FadeInTest, HiddenMidwayItIsWholeWhenShownNext) {
    panel.SetActive(true);
    Frames(1);
    panel.SetActive(false);
    // Checked without another frame, so hiding itself must restore the full values.
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 1.0f);
}

}  // namespace
