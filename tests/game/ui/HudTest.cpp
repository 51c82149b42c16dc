// The HUD counters against the game flow's events: the score counted over
// half a second from the value on screen, money at once, balls every frame,
// the stage label and the review panel.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/store/Stores.h"
#include "game/core/GameManager.h"

namespace {

class HudTest : public ScreensFixture {
protected:
    // Frames of 1/16 s: the count's fraction moves by exactly 1/8 per frame.
    static constexpr float kFrame = 1.0f / 16.0f;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) StepFrame(kFrame);
    }
};

TEST_F(HudTest, ScoreIsEmptyAtTheStartAndZeroAfterAStageLoad) {
    StartGame();
    EXPECT_EQ(Label("Canvas/Score"), "");
    // A stage load: "" from the stage change, then the count from 0 to 0.
    Game().ChangeStage(1);
    EXPECT_EQ(Label("Canvas/Score"), "0");
}

TEST_F(HudTest, ANewScoreMidCountRestartsFromTheValueOnScreen) {
    StartGame();
    StepFrame(kFrame);
    Game().GetScore(10);  // 0 -> 10: 1, 2, 3, 5, 6 over the first five steps
    Frames(4);
    ASSERT_EQ(Label("Canvas/Score"), "6");
    Game().GetScore(20);  // now 30: from 6, an eighth of the way per frame
    EXPECT_EQ(Label("Canvas/Score"), "9");
    Frames(3);
    EXPECT_EQ(Label("Canvas/Score"), "18");
    Frames(4);
    EXPECT_EQ(Label("Canvas/Score"), "30");
    Frames(3);
    EXPECT_EQ(Label("Canvas/Score"), "30");
}

TEST_F(HudTest, AFrameLongerThanTheCountShowsTheScoreAtOnce) {
    StartGame();
    StepFrame(0.6f);
    Game().GetScore(47);
    EXPECT_EQ(Label("Canvas/Score"), "47");
}

TEST_F(HudTest, ScoreCountsDownAsWell) {
    StartGame();
    StepFrame(0.6f);
    Game().GetScore(40);
    StepFrame(kFrame);
    Game().GetScore(-20);  // from 40 down to 20: 37.5 shows as 37
    EXPECT_EQ(Label("Canvas/Score"), "37");
    Frames(7);
    EXPECT_EQ(Label("Canvas/Score"), "20");
}

TEST_F(HudTest, MoneyShowsOnItsFirstChildAndJumpsAtOnce) {
    StoreInt("Money", 120);
    FlushStores();
    StartGame();
    EXPECT_EQ(Label("Canvas/Money/Value"), "120");
    Game().GetMoney(300);
    EXPECT_EQ(Label("Canvas/Money/Value"), "420");
    EXPECT_TRUE(Game().SpendMoney(100));
    EXPECT_EQ(Label("Canvas/Money/Value"), "320");
}

TEST_F(HudTest, BallsLeftFollowTheBudgetEveryFrame) {
    StartGame();
    EXPECT_EQ(Label("Canvas/Balls"), "3");
    Game().CannonballCount = 2;
    StepFrame();
    EXPECT_EQ(Label("Canvas/Balls"), "2");
}

struct StageCase {
    const char* why;
    int stage;
    bool reviewed;
    const char* label;
    bool panelOpens;
};

class StageLabelTest : public HudTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageLabelTest, LabelAndReviewPanel) {
    const StageCase& c = GetParam();
    WriteCatalogue(8);
    if (c.reviewed) engine::Stores::Saves().SetBool("isReview", true);
    StartGame();
    Object("Canvas/Review").SetActive(false);
    Game().ChangeStage(c.stage);
    EXPECT_EQ(Label("Canvas/Stage"), c.label) << c.why;
    EXPECT_EQ(Object("Canvas/Review").ActiveSelf(), c.panelOpens) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StageLabelTest,
    ::testing::Values(StageCase{"the sixth stage asks for a review", 5, false, "Level 6", true},
                      StageCase{"once reviewed, never again", 5, true, "Level 6", false},
                      StageCase{"the third stage asks too", 2, false, "Level 3", true},
                      StageCase{"other stages only relabel", 3, false, "Level 4", false},
                      StageCase{"the first stage reads 1", 0, false, "Level 1", false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(HudTest, StageLabelShowsTheStageFromTheStart) {
    StoreInt("Stage", 1);
    FlushStores();
    StartGame();
    EXPECT_EQ(Label("Canvas/Stage"), "Level 2");
}

}  // namespace
