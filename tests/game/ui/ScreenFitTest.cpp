// The real game scene's screens at phone sizes and in landscape windows:
// every label's text fits its box with the widest values a player meets,
// and nothing a player reads leaves the window (a landscape window keeps a
// portrait column).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RealScene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/Roulette.h"

using namespace engine;

namespace {

// One window to test; onScreen adds the check that each label's box lies inside the window.
struct Size {
    const char* name;
    Vec2Int screen;
    bool onScreen;
};

// Lets GoogleTest print a failing case by its name instead of its raw bytes.
void PrintTo(const Size& s, std::ostream* os) { *os << s.name; }

// Walks the tree depth first. An inactive object ends its branch, so closed screens add no labels,
// and empty texts are skipped.
void ForEachLabel(SceneObject& o, const std::function<void(Text&)>& f) {
    if (!o.ActiveInHierarchy()) return;
    if (Text* t = o.GetComponent<Text>(); t && !t->text.empty()) f(*t);
    for (int i = 0; i < o.ChildCount(); ++i) ForEachLabel(o.Child(i), f);
}

class ScreenFitTest : public ::testing::TestWithParam<Size> {
protected:
    // Checks the labels now showing under the four screen roots; `screen` only names the moment in
    // failure messages.
    void CheckLabels(const char* screen) {
        int checked = 0;
        for (const char* part : {"Canvas/HUD", "Canvas/ReviewPanel", "Canvas/Win", "Canvas/Defeat"}) {
        SceneObject* root = scene.Find(part);
        // Find has already recorded the failure, so the other roots are still checked.
        if (!root) continue;
        ForEachLabel(*root, [&](Text& t) {
            const auto placement = RectTransform::PlacementOf(t.Owner());
            ASSERT_TRUE(placement);
            const UiRect r = placement->ScreenRect();
            const float scale = std::min(placement->scale.x, placement->scale.y);
            // The font follows the smaller axis scale, in whole pixels: size 40 at scale 0.5 is
            // measured at 20.
            const int px = static_cast<int>(std::lround(t.fontSize * scale));
            // The huge width limit keeps the text from wrapping, so layout.width is the full
            // length of the line and can be compared with the box.
            const TextLayoutResult layout = t.Layout(px, 1e6f);
            EXPECT_LE(layout.width, r.Width() + 1) << screen << ": \"" << t.text << "\" on " << t.Owner().Name();
            // Height has 35% of slack plus a pixel, while width has only the pixel.
            EXPECT_LE(layout.Height(), r.Height() * 1.35f + 1) << screen << ": \"" << t.text << "\" on " << t.Owner().Name();
            if (GetParam().onScreen) {
                const Vec2Int s = GetParam().screen;
                EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= s.x && r.max.y <= s.y)
                    << screen << ": " << t.Owner().Name() << " leaves the window";
            }
            ++checked;
        });
        }
        // Guards against a pass with nothing checked, for instance when the screens are closed.
        EXPECT_GT(checked, 2) << screen;
    }

    RealScene scene{GetParam().screen};
};

// Takes one game through the HUD, review prompt, win and defeat screens in turn. Each is closed
// before the next check, so its labels are not measured again under another screen's name.
TEST_P(ScreenFitTest, EveryLabelFitsItsBox) {
    ASSERT_TRUE(scene.Start());
    GameManager& game = scene.Game();
    // The widest values a player meets: a late stage, a rich player, a big score.
    game.GetUserData().CurrentStage = 98;
    // Stages count from 0, so 98 reads as level 99.
    game.ChangeStage(98);
    game.GetMoney(99999);
    game.CannonballCount = 99;
    game.Score = 9999;
    scene.StepSeconds(0.6f);
    CheckLabels("HUD");

    scene.Find("Canvas/ReviewPanel")->SetActive(true);
    scene.StepFrame();
    CheckLabels("review prompt");
    scene.Find("Canvas/ReviewPanel")->SetActive(false);

    game.Win();
    scene.StepSeconds(3.2f);
    scene.Find("Canvas/Win/Roulette")->GetComponent<Roulette>()->_theta = 0;  // times 5
    // A frame of zero length lets the screen react to the new angle without any time passing.
    scene.StepFrame(0);
    CheckLabels("win screen");
    game.LoadNextStage();
    scene.Find("Canvas/Win")->SetActive(false);

    game.NoMoreBall();
    // The defeat screen appears after half a second, so this waits just past it.
    scene.StepSeconds(0.6f);
    CheckLabels("defeat screen");
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenFitTest,
                         ::testing::Values(Size{"Phone540x960", {540, 960}, true},
                                           Size{"Phone1080x1920", {1080, 1920}, true},
                                           Size{"Landscape1280x720", {1280, 720}, true},
                                           Size{"Landscape1920x1080", {1920, 1080}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
