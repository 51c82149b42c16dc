// The win screen: its timed reveal, the reward, the roulette's sectors and
// boundaries, the claim paid in the click, no thanks, and the confetti.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/ui/Roulette.h"
#include "game/ui/WinUI.h"

namespace {

// Each test begins in a running round and calls Win itself, so the reveal times count from that
// call. Tests that use the wheel first step 1.6 s, just past the reveal at 1.5 s, and then set the
// hand's angle by hand.
class WinScreenTest : public ScreensFixture {
protected:
    void SetUp() override {
        StartGame();
        Game().GameStart();
    }
    // This also takes hidden parents into account. Tests that need an object's own flag, even
    // while the win screen is closed, ask ActiveSelf instead.
    bool Shown(const std::string& path) { return Object(path).ActiveInHierarchy(); }
    float BackdropAlpha() { return Object("Canvas/Win").GetComponent<engine::Image>()->color.a; }
};

// The steps add up to 1.4, 1.6, 2.9 and 3.1 s, so each reveal is checked 0.1 s before and after it
// is due.
TEST_F(WinScreenTest, RevealsTheRewardAt1_5AndNoThanksAt3Seconds) {
    Game().Win();
    ASSERT_TRUE(Shown("Canvas/Win"));
    StepSeconds(1.4f);
    EXPECT_FALSE(Shown("Canvas/Win/Reward"));
    EXPECT_FALSE(Shown("Canvas/Win/Claim"));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown("Canvas/Win/Reward"));
    EXPECT_TRUE(Shown("Canvas/Win/Roulette"));
    EXPECT_TRUE(Shown("Canvas/Win/Claim"));
    EXPECT_FALSE(Shown("Canvas/Win/NoThanks"));
    EXPECT_FLOAT_EQ(BackdropAlpha(), 0.6f);
    EXPECT_EQ(Label("Canvas/Win/Reward/Money"), "+ 10");
    StepSeconds(1.3f);
    EXPECT_FALSE(Shown("Canvas/Win/NoThanks"));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown("Canvas/Win/NoThanks"));
}

TEST_F(WinScreenTest, ClaimButtonShowsTheRewardTimesTheSectorUnderTheHand) {
    Game().Score = 1234;
    Game().Win();
    StepSeconds(1.6f);
    Wheel()._theta = 90;  // a 3 sector
    // A frame of zero length refreshes the label without turning the hand away from 90. The label
    // must then read 133 x 3 = 399.
    StepFrame(0);
    EXPECT_EQ(Label("Canvas/Win/Reward/Money"), "+ 133");
    EXPECT_EQ(Label("Canvas/Win/Claim/Reward/Money"), "399");
}

// A score of 0 gives a reward of 10, and angle 0 lies in the 5 sector, so the claim adds 50.
// Nothing is stepped after the click, so the money, the next stage and the cleared backdrop must
// all be in place at once.
TEST_F(WinScreenTest, ClaimPaysTheMultipliedRewardInTheClickWithoutAnAdvert) {
    const int money = Game().GetCurrentMoney();
    const int stage = Game().GetUserData().CurrentStage;
    Game().Score = 0;
    Game().Win();
    StepSeconds(1.6f);
    Wheel()._theta = 0;  // the 5 sector
    Click("Canvas/Win/Claim");
    EXPECT_EQ(Game().GetCurrentMoney(), money + 50);
    EXPECT_EQ(Game().GetUserData().CurrentStage, stage + 1);
    EXPECT_FALSE(Object("Canvas/Win").ActiveSelf());
    EXPECT_FLOAT_EQ(BackdropAlpha(), 0.0f);
}

TEST_F(WinScreenTest, NoThanksPaysThePlainReward) {
    const int money = Game().GetCurrentMoney();
    Game().Score = 0;
    Game().Win();
    StepSeconds(3.1f);
    // The hand is put on the 5 sector so that a multiplier applied by mistake would show: 50 would
    // be paid instead of 10.
    Wheel()._theta = 0;
    Click("Canvas/Win/NoThanks");
    EXPECT_EQ(Game().GetCurrentMoney(), money + 10);
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::BeforeStart);
    EXPECT_FALSE(Object("Canvas/Win").ActiveSelf());
}

TEST_F(WinScreenTest, AnEarlyClaimLeavesNoThanksHiddenUntil3SecondsIntoTheNextWin) {
    Game().Win();
    StepSeconds(2.0f);
    Click("Canvas/Win/Claim");
    // This passes the 3 s mark of the first win, where a reveal timer left running would switch
    // the button on. ActiveSelf is needed below, as the closed win screen hides the button in any
    // case.
    StepSeconds(2.0f);
    EXPECT_FALSE(Object("Canvas/Win/NoThanks").ActiveSelf());
    Game().GameStart();
    Game().Win();
    StepSeconds(2.9f);
    EXPECT_FALSE(Shown("Canvas/Win/NoThanks"));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown("Canvas/Win/NoThanks"));
}

struct SectorCase {
    float theta;
    int multiplier;
};

class RouletteSectorTest : public ::testing::TestWithParam<SectorCase> {};

// Sectors are 45 degrees wide and centred on multiples of 45, and each includes its upper edge:
// 22.5 still pays 5 and 22.51 pays 2. Angles past 360 are not wrapped, so 390 pays 5 although 30
// would pay 2.
TEST_P(RouletteSectorTest, ABoundaryBelongsToTheSectorBelowIt) {
    EXPECT_EQ(Roulette::AdvantageAt(GetParam().theta), GetParam().multiplier) << GetParam().theta;
}

INSTANTIATE_TEST_SUITE_P(Boundaries, RouletteSectorTest,
                         ::testing::Values(SectorCase{0, 5}, SectorCase{22.49f, 5}, SectorCase{22.5f, 5},
                                           SectorCase{22.51f, 2}, SectorCase{67.49f, 2}, SectorCase{67.5f, 2},
                                           SectorCase{67.51f, 3}, SectorCase{112.5f, 3}, SectorCase{112.51f, 2},
                                           SectorCase{157.5f, 2}, SectorCase{157.51f, 4}, SectorCase{202.5f, 4},
                                           SectorCase{202.51f, 2}, SectorCase{247.5f, 2}, SectorCase{247.51f, 3},
                                           SectorCase{292.5f, 3}, SectorCase{292.51f, 2}, SectorCase{337.5f, 2},
                                           SectorCase{337.51f, 5}, SectorCase{390, 5}));

TEST_F(WinScreenTest, ClaimsOnTheBoundariesPayTheSectorBelow) {
    for (const auto& [theta, expected] : {std::pair{22.5f, 5}, std::pair{67.5f, 2}}) {
        Game().Score = 0;
        Game().Win();
        StepSeconds(1.6f);
        Wheel()._theta = theta;
        // The money is read after the win, so the difference is the claim alone: 50 at 22.5 and 20
        // at 67.5. GameStart then opens a new round for the next pass.
        const int before = Game().GetCurrentMoney();
        Click("Canvas/Win/Claim");
        EXPECT_EQ(Game().GetCurrentMoney() - before, 10 * expected) << theta;
        Game().GameStart();
    }
}

TEST_F(WinScreenTest, AClaimPaysWhatTheLabelShowsWhenTheHandHasJustCrossedIntoASector) {
    // One frame of 1/60 s turns the hand 2.5 degrees: from 1 degree below
    // each boundary into the next sector.
    for (const float boundary : {22.5f, 67.5f, 112.5f, 157.5f, 202.5f, 247.5f, 292.5f, 337.5f}) {
        SCOPED_TRACE(boundary);
        Game().Score = 0;
        Game().Win();
        StepSeconds(1.6f);
        Wheel()._theta = boundary - 1.0f;
        StepFrame(1.0f / 60.0f);
        // The angle is read after the frame. For the first boundary the hand goes from 21.5 to 24,
        // from the 5 sector into the 2 sector, so both label and payment must be 20.
        const int under = Roulette::AdvantageAt(Wheel()._theta);
        ASSERT_NE(under, Roulette::AdvantageAt(boundary - 1.0f)) << "the frame crossed into another sector";
        const std::string shown = Label("Canvas/Win/Claim/Reward/Money");
        EXPECT_EQ(shown, std::to_string(10 * under)) << "the label lags the hand";
        const int before = Game().GetCurrentMoney();
        Click("Canvas/Win/Claim");
        EXPECT_EQ(std::to_string(Game().GetCurrentMoney() - before), shown);
        Game().GameStart();
    }
}

TEST_F(WinScreenTest, TheHandTurnsClockwiseAt150DegreesASecond) {
    Game().Win();
    StepSeconds(1.6f);
    Wheel()._theta = 0;
    StepFrame(0.5f);
    EXPECT_NEAR(Wheel()._theta, 75, 1e-3f);
    // Clockwise on screen: the hand's x axis turns towards -y.
    const engine::Vec3 x = Object("Canvas/Win/Roulette/Roulette_Center").LocalRotation() * engine::Vec3{1, 0, 0};
    EXPECT_NEAR(x.x, std::cos(75 * 3.14159265f / 180), 1e-4f);
    EXPECT_NEAR(x.y, -std::sin(75 * 3.14159265f / 180), 1e-4f);
}

TEST_F(WinScreenTest, ALongFrameTakesOff360OnlyOnce) {
    Game().Win();
    StepSeconds(1.6f);
    Wheel()._theta = 0;
    StepFrame(5.0f);  // 750 degrees
    EXPECT_NEAR(Wheel()._theta, 390, 1e-3f);
    // The angle stays at 390, which counts as above 337.5 and pays 5. The next frame adds 15 and
    // takes off 360, which leaves 45 in the 2 sector.
    EXPECT_EQ(Wheel().GetAdvantage(), 5);
    StepFrame(0.1f);  // 405, back below 360 at last
    EXPECT_NEAR(Wheel()._theta, 45, 1e-3f);
    EXPECT_EQ(Wheel().GetAdvantage(), 2);
}

class ConfettiTest : public WinScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConfettiTest, BurstsOneSecondAfterTheWinWithSoundOnlyWhenOn) {
    const bool sound = GetParam();
    // Sound starts on, so a single toggle gives the silent case.
    if (!sound) Game().ToggleSound();
    engine::SceneObject& confetti = Object("ConfettiCanvas/Confetti");
    auto* particles = confetti.GetComponent<engine::ParticleSystem>();
    // The test supplies its own burst and a long generated clip, so particles are still alive and
    // the sound still playing when they are checked 1.1 s after the win.
    particles->AddBurst(0, 30);
    auto* audio = confetti.GetComponent<engine::AudioSource>();
    audio->clip = engine::AudioClip::FromSamples(std::vector<int16_t>(44100 * 2, 1000), "pop");
    Game().Win();
    StepSeconds(0.9f);
    EXPECT_FALSE(particles->IsPlaying());
    StepSeconds(0.2f);
    EXPECT_TRUE(particles->IsAlive());
    EXPECT_EQ(audio->IsPlaying(), sound);
}

INSTANTIATE_TEST_SUITE_P(Sound, ConfettiTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundOn" : "SoundOff"; });

}  // namespace
