// The status machine, the end-of-shot decision and leaving an ended stage,
// played on the fixture's catalogue with the fixture standing in for the ball.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "engine/core/SceneObject.h"
#include "game/core/AdManager.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"

using namespace engine;

namespace {

// Each test shapes the catalogue and the stored record first and then calls StartGame, which reads
// both. Shots are played by the fixture's FireAndHit and FireAndMiss, and the frames stepped
// afterwards let the game decide what the shot led to.
class GameFlowTest : public GameFixture {};

TEST_F(GameFlowTest, FirstLaunchStartsAtStageOneBeforeStartWithTheFullBudget) {
    StartGame();
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::BeforeStart);
    // Stages are shown counting from one but stored as an index from zero, so stage 1 here is a
    // stored "Stage" of 0.
    EXPECT_EQ(Game().GetCurrentStage(), 1);
    EXPECT_EQ(Game().GetCurrentMoney(), 0);
    EXPECT_EQ(Game().GetItemCount(), 5);
    EXPECT_EQ(Game().CannonballCount, 3);
    EXPECT_TRUE(Game().CannonballLoaded);
    EXPECT_EQ(LiveVoxels(), 2);
    EXPECT_FALSE(Game().GetWinUI()->ActiveSelf());
    EXPECT_FALSE(Game().GetDefeatUI()->ActiveSelf());
    // The stage load saved the record at once.
    EXPECT_EQ(StoredInt("Stage"), 0);
    EXPECT_EQ(StoredInt("Item"), 5);
}

TEST_F(GameFlowTest, TheLastBallClearingTheTargetIsAWin) {
    // Two voxels are one red and one green, so two balls are just enough to clear the target.
    WriteCatalogue(3, 2, 2);
    StartGame();
    int wins = 0;
    Game().OnWin.Subscribe([&] { ++wins; });
    FireAndHit("red");
    // The shot is not decided until the break-up has ended, so the next ball is loaded only after
    // some frames.
    StepSeconds(0.3f);
    ASSERT_TRUE(Game().CannonballLoaded);
    FireAndHit("green");
    // The budget is already 0 before the shot is decided. A cleared target therefore has to be
    // tested before an empty budget, or this win would count as a defeat.
    EXPECT_EQ(Game().CannonballCount, 0);
    StepSeconds(0.3f);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::Ending);
    EXPECT_TRUE(Game().GetWinUI()->ActiveSelf());
    EXPECT_FALSE(Game().GetDefeatUI()->ActiveSelf());
}

TEST_F(GameFlowTest, TheLastBallMissingIsADefeat) {
    WriteCatalogue(3, 2, 1);
    StartGame();
    int wins = 0;
    Game().OnWin.Subscribe([&] { ++wins; });
    FireAndMiss();
    // A miss breaks nothing, so there is no break-up to wait for and one frame is enough for the
    // decision.
    StepFrame();
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::Ending);
    EXPECT_TRUE(Game().GetDefeatUI()->ActiveSelf());
    EXPECT_FALSE(Game().CannonballLoaded);
}

TEST_F(GameFlowTest, ALongBreakUpIsDecidedOnceWhenItHasFinished) {
    // Twenty red voxels in a row break in twenty waves, 0.03 s apart.
    WriteCatalogue(3, 40, 5);
    StartGame();
    int wins = 0;
    Game().OnWin.Subscribe([&] { ++wins; });
    FireAndHit("red");
    StepFrame();
    EXPECT_FALSE(Game().CannonballLoaded) << "decided while the target was still breaking";
    EXPECT_TRUE(Game()._waitUntilEnemyDestroyingFinish);
    // Twenty waves at 0.03 s take about 0.6 s, so one second covers the whole break-up and the
    // reload after it.
    StepSeconds(1.0f);
    EXPECT_TRUE(Game().CannonballLoaded);
    EXPECT_FALSE(Game()._waitUntilEnemyDestroyingFinish);
    EXPECT_EQ(Game().CannonballCount, 4);
    EXPECT_EQ(LiveVoxels(), 20);
    // Decided once: a second decision would have spent nothing but would
    // have fired OnWin or a reload again; the flag is down for good.
    EXPECT_FALSE(Game().CannonballDestroyed);
    // The twenty green voxels are all that is left. Clearing them raises OnWin, and the count of
    // one shows that the first shot had not raised it too.
    FireAndHit("green");
    StepSeconds(1.0f);
    EXPECT_EQ(wins, 1);
}

TEST_F(GameFlowTest, AMissIsReloadedOnTheNextFrame) {
    StartGame();
    FireAndMiss();
    EXPECT_FALSE(Game().CannonballLoaded);
    StepFrame();
    EXPECT_TRUE(Game().CannonballLoaded);
    EXPECT_EQ(Game().CannonballCount, 2);
    // The status is still BeforeStart because the fixture fires without a drag, and it is the
    // aiming control's drag that starts the game.
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::BeforeStart);
}

TEST_F(GameFlowTest, LoadNextStageOutsideEndingDoesNothing) {
    StartGame();
    // The status is set by hand, and the stored money must stay 0 while the amount in memory grows
    // to 40 and then 80.
    for (GameStatus status : {GameStatus::BeforeStart, GameStatus::InGame}) {
        Game().CurrentGameStatus = status;
        Game().GetMoney(40);  // in memory only until a save
        Game().LoadNextStage();
        EXPECT_EQ(Game().GetCurrentStage(), 1);
        EXPECT_EQ(Game().CurrentGameStatus, status);
        EXPECT_EQ(StoredInt("Money"), 0) << "saved outside Ending";
    }
}

TEST_F(GameFlowTest, AdvanceSavesAndLoadsTheNextStage) {
    StartGame();
    // GetScore and GetMoney add to the running totals; GetCurrentMoney is the one that reads.
    Game().GetScore(30);
    Game().Win();
    // The reward has to be taken before LoadNextStage, which saves the money and resets the score.
    // A score of 30 pays 10 + 30 / 10 = 13, the amount expected in the store below.
    Game().GetMoney(Game().GetReward());
    Game().LoadNextStage();
    EXPECT_EQ(Game().GetCurrentStage(), 2);
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::BeforeStart);
    EXPECT_EQ(Game().Score, 0);
    EXPECT_EQ(StoredInt("Stage"), 1);
    EXPECT_EQ(StoredInt("MaxStage"), 1);
    EXPECT_EQ(StoredInt("Money"), 13);
}

TEST_F(GameFlowTest, RestartReplaysTheSameStageAfresh) {
    WriteCatalogue(3, 2, 1);
    // Index 1 is stage 2, so a restart that fell back to the first stage would show.
    StoreInt("Stage", 1);
    StartGame();
    Game().GetMoney(50);
    // The only ball breaks the red voxel and leaves the green one, which ends the stage in a
    // defeat.
    FireAndHit("red");
    StepSeconds(0.3f);
    ASSERT_EQ(Game().CurrentGameStatus, GameStatus::Ending);
    Game().Restart();
    StepFrame();
    EXPECT_EQ(Game().GetCurrentStage(), 2);
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::BeforeStart);
    EXPECT_EQ(Game().CannonballCount, 1);
    EXPECT_EQ(Game().Score, 0);
    // Money belongs to the player's record, not to the attempt, so it outlives the restart while
    // the score, the balls and the target start over.
    EXPECT_EQ(Game().GetCurrentMoney(), 50);
    EXPECT_EQ(LiveVoxels(), 2);
    EXPECT_FALSE(Game().GetDefeatUI()->ActiveSelf());
    EXPECT_EQ(StoredInt("Stage"), 1);
}

TEST_F(GameFlowTest, GetExtraBallAfterADefeatResumesTheStage) {
    // Four red voxels of eight: the hit breaks them and scores half of four.
    WriteCatalogue(3, 8, 1);
    StartGame();
    FireAndHit("red");
    StepSeconds(0.3f);
    ASSERT_EQ(Game().CurrentGameStatus, GameStatus::Ending);
    ASSERT_TRUE(Game().GetDefeatUI()->ActiveSelf());
    const int score = Game().Score;
    ASSERT_EQ(score, 2);
    Game().GetExtraBall(3);
    // Play goes on in InGame, not BeforeStart, because the stage is continued rather than loaded
    // again.
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::InGame);
    EXPECT_EQ(Game().CannonballCount, 3);
    EXPECT_TRUE(Game().CannonballLoaded);
    EXPECT_FALSE(Game().GetDefeatUI()->ActiveSelf());
    EXPECT_EQ(Game().Score, score);
    // The four green voxels left by the first shot are still the target; a rebuilt one would have
    // eight.
    EXPECT_EQ(LiveVoxels(), 4);
}

TEST_F(GameFlowTest, ChangeStageLoadsThatStageWithOneSave) {
    StartGame();
    Game().Win();
    // The argument is an index from zero, so 2 is shown as stage 3 and stored as 2.
    Game().ChangeStage(2);
    EXPECT_EQ(Game().CurrentGameStatus, GameStatus::BeforeStart);
    EXPECT_EQ(Game().GetCurrentStage(), 3);
    EXPECT_EQ(StoredInt("Stage"), 2);
    EXPECT_TRUE(Game().GetWinUI()->ActiveSelf()) << "ChangeStage leaves the win screen alone";
}

TEST_F(GameFlowTest, MoneyAndReward) {
    StartGame();
    // The reward is 10 plus a tenth of the score in whole numbers: 9 adds nothing, 10 adds 1 and
    // 47 adds 4.
    for (auto [score, reward] : {std::pair{0, 10}, {9, 10}, {10, 11}, {47, 14}}) {
        Game().Score = score;
        EXPECT_EQ(Game().GetReward(), reward) << "score " << score;
    }
    int moneyEvents = 0;
    Game().OnMoneyUpdated.Subscribe([&] { ++moneyEvents; });
    Game().GetMoney(100);
    // Spending exactly the balance is allowed. It raises the second money event, while the refused
    // spend below changes nothing and raises none.
    EXPECT_TRUE(Game().SpendMoney(100));
    EXPECT_EQ(Game().GetCurrentMoney(), 0);
    EXPECT_EQ(moneyEvents, 2);
    EXPECT_FALSE(Game().SpendMoney(1));
    EXPECT_EQ(Game().GetCurrentMoney(), 0);
    EXPECT_EQ(moneyEvents, 2);
}

TEST_F(GameFlowTest, EventsRunInSubscriptionOrderStageChangedBeforeScore) {
    StartGame();
    // Subscribing after StartGame keeps the events of the first stage load out of the list.
    std::vector<std::string> seen;
    Game().OnScoreUpdated.Subscribe([&] { seen.push_back("score a"); });
    // The stage handler is subscribed between the two score handlers, so its place at the front of
    // the result comes from the order in which the events are raised, not from the order of
    // subscription.
    Game().OnStageChanged.Subscribe([&] { seen.push_back("stage"); });
    Game().OnScoreUpdated.Subscribe([&] { seen.push_back("score b"); });
    Game().ChangeStage(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"stage", "score a", "score b"}));
}

TEST_F(GameFlowTest, TheInterstitialCadenceCountsAdvancesAndRestartsOnly) {
    StoreInt("Ad", 2);
    // The counter is kept twice, in AdManager and in the player's record, and the two must agree
    // after every action.
    AdManager& ads = AdManager::Instance();
    // With a threshold of 3 and a count of 2, one counted action reaches the threshold and the
    // counter starts again at 0; an action that does not count leaves 2.
    ads.interstitialAdThreshold = 3;
    StartGame();
    EXPECT_EQ(ads.AdCount(), 2) << "Init seeds the counter from the record";
    struct Row {
        const char* why;
        std::function<void()> act;
        int ad;
    } rows[] = {
        {"a stage advance reaches the threshold", [this] { Game().Win(); Game().LoadNextStage(); }, 0},
        {"a restart counts like an advance", [this] { Game().NoMoreBall(); Game().Restart(); }, 0},
        {"choosing a stage does not count", [this] { Game().ChangeStage(1); }, 2},
        {"buying balls does not count", [this] { Game().NoMoreBall(); Game().GetExtraBall(3); }, 2},
    };
    // The rows run on one game, each from the state the last one left, so both counters are set
    // back to 2 first.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        ads.SetAdCount(2);
        Game().SetAdCount(2);
        r.act();
        EXPECT_EQ(Game().GetUserData().Ad, r.ad);
        EXPECT_EQ(ads.AdCount(), r.ad);
    }
}

TEST_F(GameFlowTest, ATargetlessStageLogsAndKeepsTheBudget) {
    // The entry has no "enemy", and its budget of 9 must not be taken over: the count stays 0.
    assets.Write("Data/StageData.json", R"({"stages": [{"name": "Empty", "cannonballCount": 9}]})");
    // Drops what Resources has cached, so that StartGame reads the catalogue just written.
    Resources::ClearCache();
    StartGame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Enemy prefab in StageDatabase."));
    EXPECT_EQ(Game().CannonballCount, 0);
}

// A target file that is there but cannot be read is played past like a
// missing one; when no stage's target can be read, the load says so and stops.
TEST_F(GameFlowTest, AStageWhoseTargetCannotBeReadIsPlayedPast) {
    // The JSON breaks off in the middle, so the file exists but does not parse.
    assets.Write("Targets/Broken.json", R"({"name": "Broken", "children": [{"template": )");
    assets.Write("Data/StageData.json", R"({"stages": [
      {"name": "One", "enemy": "Targets/Broken", "cannonballCount": 4},
      {"name": "Two", "enemy": "Targets/Broken", "cannonballCount": 5},
      {"name": "Three", "enemy": "Targets/Row", "cannonballCount": 6}]})");
    Resources::ClearCache();
    StartGame();
    EXPECT_EQ(Game().GetUserData().CurrentStage, 2);
    EXPECT_EQ(StoredInt("Stage"), 2) << "the record follows the stage played";
    EXPECT_EQ(Game().CannonballCount, 6);
    EXPECT_TRUE(Game().CannonballLoaded);
    EXPECT_EQ(LiveVoxels(), 2) << "a target stands";
    // One warning for each step onwards: from the first stage to the second, and from the second
    // to the third.
    EXPECT_EQ(log.Count(LogLevel::Warning, "target cannot be read; playing stage"), 2);
}

TEST_F(GameFlowTest, WhenNoTargetCanBeReadTheLoadStopsWithAnError) {
    assets.Write("Targets/Broken.json", "not JSON");
    assets.Write("Data/StageData.json", R"({"stages": [
      {"name": "One", "enemy": "Targets/Broken", "cannonballCount": 4},
      {"name": "Two", "enemy": "Targets/Broken", "cannonballCount": 5}]})");
    Resources::ClearCache();
    StartGame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Enemy prefab in StageDatabase."));
    EXPECT_EQ(Game().CannonballCount, 0);
    EXPECT_FALSE(Game().CannonballLoaded);
    // The search moves from the first stage to the second and ends there. A second warning would
    // mean that it had come back to a stage already tried.
    EXPECT_LE(log.Count(LogLevel::Warning, "target cannot be read; playing stage"), 1) << "once round at most";
}

// Entries 2, 3 and 5 are malformed and kept in place without a target; the
// playable ones differ in their budget, so the budget tells which one is up.
struct SkipCase {
    const char* why;
    // An index from zero, so 1 is the entry "Two".
    int storedStage;
    bool advance;  // win the stored stage and go on
    int playing;   // the record's stage afterwards
    // 4 means that entry "One" is up, 6 that entry "Four" is.
    int budget;
    bool warned;
};
// GoogleTest finds this through the namespace of SkipCase and prints the case's text in messages
// instead of the raw bytes of the struct.
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.why; }

class TargetlessSkipTest : public GameFixture, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(TargetlessSkipTest, PlayMovesOnToTheNextStageWithATarget) {
    // The stored index is not folded back into the catalogue when play wraps. From entry 4, the
    // malformed last one, play moves on to 5, which with five entries is the first stage again,
    // with its budget of 4.
    const SkipCase& c = GetParam();
    assets.Write("Data/StageData.json", R"({"stages": [
      {"name": "One", "enemy": "Targets/Row", "cannonballCount": 4},
      {"name": "Two", "enemy": "Targets/Row", "cannonballCount": "many"},
      {"name": "Three", "enemy": 7},
      {"name": "Four", "enemy": "Targets/Row", "cannonballCount": 6},
      {"name": "Five", "enemyScale": [1]}]})");
    Resources::ClearCache();
    StoreInt("Stage", c.storedStage);
    // MaxStage starts level with the stored stage, so the check below shows that skipping raises
    // it too: stored on 1, the record ends at 3.
    StoreInt("MaxStage", c.storedStage);
    StartGame();
    if (c.advance) {
        Game().Win();
        Game().LoadNextStage();
        StepFrame();
    }
    EXPECT_EQ(Game().GetUserData().CurrentStage, c.playing);
    EXPECT_EQ(StoredInt("Stage"), c.playing) << "the record follows the stage played";
    EXPECT_EQ(StoredInt("MaxStage"), std::min(c.playing, 5)) << "the stage played counts as reached";
    EXPECT_EQ(Game().CannonballCount, c.budget);
    EXPECT_TRUE(Game().CannonballLoaded);
    EXPECT_EQ(LiveVoxels(), 2) << "a target stands";
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Enemy prefab in StageDatabase."));
    // Skipping entries without a target gives one warning for the whole move, even when it passes
    // both "Two" and "Three".
    EXPECT_EQ(log.Count(LogLevel::Warning, "has no target; playing stage"), c.warned ? 1 : 0);
    // Every entry keeps its index: the catalogue is not closed up.
    ASSERT_NE(Game().GetStageDatabase(), nullptr);
    EXPECT_EQ(Game().GetStageDatabase()->stages.size(), 5u);
    EXPECT_EQ(Game().GetStageDatabase()->stages[3].name, "Four");
}

// The case texts are used as test names as they are, so each must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetlessSkipTest,
    ::testing::Values(SkipCase{"a_playable_stored_stage_plays", 3, false, 3, 6, false},
                      SkipCase{"stored_on_a_malformed_one_skips_both", 1, false, 3, 6, true},
                      SkipCase{"advancing_onto_malformed_ones_skips_them", 0, true, 3, 6, true},
                      SkipCase{"the_last_one_malformed_wraps_to_the_first", 4, false, 5, 4, true},
                      SkipCase{"advancing_past_the_end_onto_it_wraps_too", 3, true, 5, 4, true}),
    [](const auto& info) { return std::string(info.param.why); });

}  // namespace
