// The real game scene's screens are wired as a player uses them: each
// button, found by the name a bot would use, does what its label says.
#include <gtest/gtest.h>

#include "RealScene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Stores.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/Roulette.h"

using namespace engine;

namespace {

// Runs the real scene and presses its buttons by path, to show that each one is connected to the
// game. SetUp stops a test whose scene does not start. Tests bring about a situation through
// GameManager, step time until the buttons are up, click, and read the result from the game or
// from a label. Click refuses a hidden button, so the waiting times matter.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scene.Start()); }
    void Click(const std::string& path) {
        SceneObject* o = scene.Find(path);
        ASSERT_TRUE(o && o->ActiveInHierarchy()) << path << " is not shown";
        Button* b = o->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        b->Click();
    }
    // A missing object or text gives a marker instead of a crash, and keeps that case apart from
    // an empty label, which the score is expected to have at first.
    std::string Label(const std::string& path) {
        SceneObject* o = scene.Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    RealScene scene{{540, 960}};
};

TEST_F(GameSceneTest, HudShowsTheStageMoneyAndBalls) {
    EXPECT_EQ(Label("Canvas/HUD/Stage"), "Level 1");
    EXPECT_EQ(Label("Canvas/HUD/Money/Value"), "0");
    EXPECT_EQ(Label("Canvas/HUD/BallsLeft/Count"), std::to_string(scene.Game().CannonballCount));
    EXPECT_EQ(Label("Canvas/HUD/Score"), "");
}

TEST_F(GameSceneTest, TheReviewPromptOpensOnTheThirdStageAndItsButtonsCloseIt) {
    // Stages count from zero, so 2 is the third.
    scene.Game().ChangeStage(2);
    ASSERT_TRUE(scene.Find("Canvas/ReviewPanel")->ActiveSelf());
    Click("Canvas/ReviewPanel/Panel/ReviewLater");
    EXPECT_FALSE(scene.Find("Canvas/ReviewPanel")->ActiveSelf());
    scene.Game().ChangeStage(5);
    ASSERT_TRUE(scene.Find("Canvas/ReviewPanel")->ActiveSelf());
    Click("Canvas/ReviewPanel/Panel/ReviewAccept");
    EXPECT_FALSE(scene.Find("Canvas/ReviewPanel")->ActiveSelf());
    // Accepting reached the review component: the prompt is not offered again.
    EXPECT_TRUE(Stores::Saves().GetBool("isReview", false));
    // The same stage opened the prompt at the start of the test, so it is the saved answer that
    // keeps it closed now.
    scene.Game().ChangeStage(2);
    EXPECT_FALSE(scene.Find("Canvas/ReviewPanel")->ActiveSelf());
}

TEST_F(GameSceneTest, ClaimPaysTheRouletteRewardAndMovesOn) {
    GameManager& game = scene.Game();
    game.GameStart();
    game.Win();
    scene.StepSeconds(1.6f);
    scene.Find("Canvas/Win/Roulette")->GetComponent<Roulette>()->_theta = 90;  // a 3
    // A frame of zero length updates the label without turning the roulette away from the angle
    // just set.
    scene.StepFrame(0);
    EXPECT_EQ(Label("Canvas/Win/Claim/Reward/Money"), "30");
    Click("Canvas/Win/Claim");
    // The plain reward of 10 times the 3 on the roulette.
    EXPECT_EQ(game.GetCurrentMoney(), 30);
    EXPECT_EQ(game.GetUserData().CurrentStage, 1);
    EXPECT_FALSE(scene.Find("Canvas/Win")->ActiveSelf());
}

TEST_F(GameSceneTest, NoThanksPaysThePlainReward) {
    GameManager& game = scene.Game();
    game.GameStart();
    game.Win();
    // This button comes up later than the claim button, hence the longer wait.
    scene.StepSeconds(3.1f);
    Click("Canvas/Win/NoThanks");
    EXPECT_EQ(game.GetCurrentMoney(), 10);
    EXPECT_EQ(game.GetUserData().CurrentStage, 1);
}

TEST_F(GameSceneTest, DefeatOffersBallsForMoneyForAnAdvertAndARestart) {
    GameManager& game = scene.Game();
    game.GameStart();
    // Exactly the price of the rescue, so the balance below ends at zero.
    game.GetMoney(100);
    game.CannonballCount = 0;
    game.NoMoreBall();
    scene.StepSeconds(0.6f);
    Click("Canvas/Defeat/Panel/MoreBallsMoney");
    EXPECT_EQ(game.CannonballCount, 3);
    EXPECT_EQ(game.GetCurrentMoney(), 0);
    game.CannonballCount = 0;
    game.NoMoreBall();
    scene.StepSeconds(0.6f);
    Click("Canvas/Defeat/Panel/MoreBallsAd");
    EXPECT_EQ(game.CannonballCount, 10);
    // The ten balls are still counted here; calling NoMoreBall is enough to bring the screen back.
    game.NoMoreBall();
    scene.StepSeconds(0.6f);
    Click("Canvas/Defeat/Panel/Restart");
    EXPECT_EQ(game.CurrentGameStatus, GameStatus::BeforeStart);
    EXPECT_FALSE(scene.Find("Canvas/Defeat")->ActiveSelf());
}

}  // namespace
