// The loading screen: fades on unscaled time, the held activation and the
// bar's creep, the hand-over to the game flow, and a single instance.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameFixture.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/sceneloader/LoadingSceneController.h"

using namespace engine;

namespace {

class LoadingScreenTest : public GameFixture {
protected:
    LoadingScreenTest() {
        assets.Write("LoadingUI_Prefab.json", R"({"name": "LoadingUI", "components": [
          {"type": "CanvasGroup", "fields": {"alpha": 0}},
          {"type": "LoadingSceneController", "fields": {"canvasGroup": ".", "progressBar": "Bar"}}],
          "children": [{"name": "Bar", "components": [{"type": "Image", "fields": {"type": 1, "fillAmount": 0.5}}]}]})");
        Managers::Instance();
        StepFrame();
        scenes.SubscribeSceneLoaded([this](const Scene& s, LoadSceneMode) {
            if (s.name == "Game") ++gameLoads;
        });
        Managers::Game().OnStageChanged.Subscribe([this] { ++stageLoads; });
    }
    LoadingSceneController& Loading() { return *LoadingSceneController::Instance(); }
    float Alpha() { return Loading().canvasGroup->alpha; }
    float Fill() { return Loading().progressBar->fillAmount; }
    // Frames of `seconds` until the file is read and the load waits at 0.9.
    void StepUntilReady(float seconds) {
        for (int i = 0; i < 2000 && Fill() < 0.9f; ++i) {
            StepFrame(seconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int gameLoads = 0;
    int stageLoads = 0;
};

TEST_F(LoadingScreenTest, FadesInByThreeTimesUnscaledTimeEvenWithTimeStopped) {
    Engine::Get().SetTimeScale(0);
    Loading().LoadScene("Game");
    EXPECT_TRUE(Loading().Owner().ActiveSelf());
    EXPECT_EQ(Fill(), 0.0f);
    std::vector<float> alphas;
    for (int i = 0; i < 5; ++i) {
        StepFrame(0.125f);
        alphas.push_back(Alpha());
    }
    // Started between frames, the fade's first frame is the next one.
    EXPECT_EQ(alphas, (std::vector<float>{0.375f, 0.75f, 1.0f, 1.0f, 1.0f}));
}

struct HoldCase {
    const char* why;
    float maxTimer;
    int holdFrames;  // quarter-second frames from ready to the scene's activation
};

TEST_F(LoadingScreenTest, TheHoldNeedsAFullBarAndMoreThanMaxTimer) {
    const HoldCase cases[] = {
        {"below one second the full bar decides", 0.25f, 4},
        {"the default holds just over four seconds", 4.0f, 17},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.why);
        gameLoads = 0;
        Loading().maxTimer = c.maxTimer;
        Loading().LoadScene("Game");
        StepUntilReady(0.125f);
        // Already holding at exactly 0.9: the bar creeps from there.
        ASSERT_GE(Fill(), 0.9f);
        int frames = 0;
        float lowest = 1, highest = 0;
        while (gameLoads == 0 && frames < 100) {
            lowest = std::min(lowest, Fill());
            highest = std::max(highest, Fill());
            StepFrame(0.25f);
            ++frames;
        }
        EXPECT_GE(lowest, 0.9f);
        EXPECT_LE(highest, 1.0f);
        // The frame that allows activation makes the scene in the same frame's
        // loading phase, or the next one when the old scene must go first.
        EXPECT_GE(frames, c.holdFrames);
        EXPECT_LE(frames, c.holdFrames + 1);
        for (int i = 0; i < 10; ++i) StepFrame(0.25f);
        EXPECT_FALSE(Loading().Owner().ActiveSelf()) << "faded out and hidden";
        EXPECT_EQ(Alpha(), 0.0f);
    }
}

TEST_F(LoadingScreenTest, HandsOverToTheGameFlowOnceForItsOwnScene) {
    assets.Write("scenes/Other.json", R"({"name": "Other", "children": [{"name": "Thing"}]})");
    Loading().maxTimer = 0;
    Loading().LoadScene("Game");
    // Another scene finishing meanwhile is not the one the screen waits for.
    auto other = scenes.LoadScene("Other", LoadSceneMode::Additive);
    for (int i = 0; i < 3 && !other->IsDone(); ++i) StepFrame(0.25f);
    ASSERT_TRUE(other->IsDone());
    EXPECT_EQ(stageLoads, 0);
    for (int i = 0; i < 400 && gameLoads == 0; ++i) {
        StepFrame(0.25f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(gameLoads, 1);
    EXPECT_EQ(stageLoads, 1) << "OnGameSceneLoaded loads the current stage once";
    EXPECT_TRUE(Game().GetEnemyBase());
    // A later load of the scene "Game" is not handed over again.
    auto again = scenes.LoadScene("Game");
    for (int i = 0; i < 5 && !again->IsDone(); ++i) StepFrame(0.25f);
    EXPECT_EQ(stageLoads, 1);
}

TEST_F(LoadingScreenTest, ASecondLoadingScreenDestroysItself) {
    LoadingSceneController& first = Loading();
    auto prefab = Resources::Load<ObjectTemplate>("LoadingUI_Prefab");
    ASSERT_TRUE(prefab);
    SceneObject& copy = prefab->Instantiate();
    EXPECT_TRUE(copy.IsDestroyPending());
    StepFrame();
    EXPECT_EQ(LoadingSceneController::Instance(), &first);
    EXPECT_EQ(Engine::Get().FindComponents<LoadingSceneController>(false).size(), 1u);
}

TEST_F(LoadingScreenTest, AMissingTemplateStillStartsTheGame) {
    std::filesystem::remove(assets.Root() / "LoadingUI_Prefab.json");
    Resources::ClearCache();
    assets.Write("scenes/Launch.json", R"({"name": "Launch", "children": [{"name": "Loader", "components": [{"type": "SceneLoader"}]}]})");
    auto launch = scenes.LoadScene("Launch", LoadSceneMode::Additive);
    for (int i = 0; i < 400 && gameLoads == 0; ++i) {
        StepFrame(0.25f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LoadingUI_Prefab"));
    EXPECT_EQ(stageLoads, 1);
}

}  // namespace
