// The defeat screen: buttons half a second after it opens, 3 balls for 100
// money (grey while unaffordable), 10 balls for an advert, restart.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/ui/GetMoreBallButton.h"

namespace {

// Loses a stage with a chosen balance, then uses the defeat screen's buttons and checks money,
// balls and game status. Start stores and flushes the money before the game starts, so that the
// game loads that balance, and then loses at once. The buttons come late, so tests step past the
// half second before they click. Shown also requires the parents to be active, so a button on a
// closed screen does not count.
class DefeatScreenTest : public ScreensFixture {
protected:
    void Start(int money) {
        StoreInt("Money", money);
        FlushStores();
        StartGame();
        LoseStage();
    }
    bool Shown(const std::string& path) { return Object(path).ActiveInHierarchy(); }
    engine::Color MoneyButtonColor() { return Object("Canvas/Defeat/MoreBallsMoney").GetComponent<engine::Image>()->color; }
};

TEST_F(DefeatScreenTest, ButtonsAppearHalfASecondAfterTheLoss) {
    Start(0);
    ASSERT_TRUE(Shown("Canvas/Defeat"));
    // The two steps end at 0.4 and 0.6 seconds, one on each side of the half second, with room for
    // the length of a frame.
    StepSeconds(0.4f);
    EXPECT_FALSE(Shown("Canvas/Defeat/Restart"));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown("Canvas/Defeat/Restart"));
    EXPECT_TRUE(Shown("Canvas/Defeat/MoreBallsMoney"));
    EXPECT_TRUE(Shown("Canvas/Defeat/MoreBallsAd"));
}

// screenStays also selects the expected status: Ending while the screen is up, InGame once the
// balls are bought.
struct PurchaseCase {
    const char* why;
    int money;
    int moneyAfter;
    int ballsAfter;
    bool screenStays;
};

class MoneyRescueTest : public DefeatScreenTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(MoneyRescueTest, ThreeBallsForAHundred) {
    const PurchaseCase& c = GetParam();
    Start(c.money);
    StepSeconds(0.6f);
    Click("Canvas/Defeat/MoreBallsMoney");
    EXPECT_EQ(Game().GetCurrentMoney(), c.moneyAfter) << c.why;
    EXPECT_EQ(Game().CannonballCount, c.ballsAfter) << c.why;
    EXPECT_EQ(Object("Canvas/Defeat").ActiveSelf(), c.screenStays) << c.why;
    EXPECT_EQ(Game().CurrentGameStatus, c.screenStays ? GameStatus::Ending : GameStatus::InGame) << c.why;
}

// The naming function knows only two amounts. A third row would also be called NinetyNine, and
// GoogleTest does not accept duplicate names, so extend the function along with the table.
INSTANTIATE_TEST_SUITE_P(Money, MoneyRescueTest,
                         ::testing::Values(PurchaseCase{"exactly enough", 100, 0, 3, false},
                                           PurchaseCase{"one short: nothing happens", 99, 99, 0, true}),
                         [](const auto& info) { return info.param.money == 100 ? "Hundred" : "NinetyNine"; });

TEST_F(DefeatScreenTest, MoneyButtonIsGreyWhileThePlayerCannotAffordIt) {
    Start(99);
    StepSeconds(0.6f);
    EXPECT_EQ(MoneyButtonColor(), GetMoreBallButton::kUnaffordable);
    // Money arriving while the screen is open lifts the tint.
    Game().GetMoney(1);
    // 99 + 1 just reaches the price. No time is stepped in between, so the tint has to follow the
    // money change itself.
    EXPECT_EQ(MoneyButtonColor(), engine::Color::White());
    // The advert button is never greyed.
    EXPECT_EQ(Object("Canvas/Defeat/MoreBallsAd").GetComponent<engine::Image>()->color, engine::Color::White());
}

TEST_F(DefeatScreenTest, TintIsCheckedAgainWhenTheScreenOpens) {
    Start(150);
    StepSeconds(0.6f);
    EXPECT_EQ(MoneyButtonColor(), engine::Color::White());
    // Money drops without an event (as a stage load's record could), then a new loss.
    Game().GetExtraBall(3);
    Game().GetUserData().Money = 50;
    LoseStage();
    StepSeconds(0.6f);
    EXPECT_EQ(MoneyButtonColor(), GetMoreBallButton::kUnaffordable);
}

TEST_F(DefeatScreenTest, AdvertButtonGivesTenBallsWithNothingLoaded) {
    // With no money at all, the balls can only come from the advert button.
    Start(0);
    StepSeconds(0.6f);
    Click("Canvas/Defeat/MoreBallsAd");
    EXPECT_EQ(Game().CannonballCount, 10);
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::InGame);
    EXPECT_TRUE(Game().CannonballLoaded);
    EXPECT_FALSE(Object("Canvas/Defeat").ActiveSelf());
}

TEST_F(DefeatScreenTest, ASecondDefeatInTheStageOffersTheSameAgain) {
    Start(300);
    StepSeconds(0.6f);
    Click("Canvas/Defeat/MoreBallsMoney");
    // Counted after the rescue and compared after the next loss: a rebuilt model would have its
    // full number of voxels again.
    const int voxels = LiveVoxels();
    LoseStage();
    EXPECT_EQ(LiveVoxels(), voxels);  // the same attempt
    StepSeconds(0.4f);
    // The half second starts afresh with each defeat.
    EXPECT_FALSE(Shown("Canvas/Defeat/MoreBallsMoney"));
    StepSeconds(0.2f);
    ASSERT_TRUE(Shown("Canvas/Defeat/MoreBallsMoney"));
    Click("Canvas/Defeat/MoreBallsMoney");
    // Two rescues at 100 each leave 100 of the 300.
    EXPECT_EQ(Game().GetCurrentMoney(), 100);
    EXPECT_EQ(Game().CannonballCount, 3);
}

TEST_F(DefeatScreenTest, RestartPlaysTheSameStageAfresh) {
    // An odd balance below the price shows that restarting neither costs money nor resets it.
    Start(40);
    const int stage = Game().GetUserData().CurrentStage;
    StepSeconds(0.6f);
    Click("Canvas/Defeat/Restart");
    EXPECT_EQ(Game().GetUserData().CurrentStage, stage);
    EXPECT_EQ(Game().CannonballCount, 3);
    EXPECT_EQ(Game().GetCurrentMoney(), 40);
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::BeforeStart);
    EXPECT_FALSE(Object("Canvas/Defeat").ActiveSelf());
}

}  // namespace
