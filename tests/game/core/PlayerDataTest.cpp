// The player record in the preference store, the catalogue lookup, the
// clamps at Init, and a record on disk that no run may lose.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"

using namespace engine;

namespace {

// Checks how the player's record moves between the preference store, DataManager and GameManager,
// and that bad or missing data can't overwrite it. Values are put straight into the store, then
// read through LoadUserData, Init or a whole game start, and the result is compared in memory and
// in the store. Stored values have to be in place before the read, since later changes to the
// store are not what these tests look at.
struct StoredCase {
    const char* why;
    std::vector<std::pair<const char*, int>> stored;
    UserData expected;
};

class PlayerDataTest : public GameFixture {};

TEST_F(PlayerDataTest, RecordReadsStoredValuesAndDefaults) {
    // The expected fields run in the order current stage, highest stage, money, items, sound,
    // vibration, ad, colour aid. Rows that leave out the last one rely on its default in UserData.
    const StoredCase cases[] = {
        {"first launch: every default", {}, {0, 0, 0, 5, true, true, 0}},
        {"Sound stored as 2 is off", {{"Sound", 2}}, {0, 0, 0, 5, false, true, 0}},
        {"Vibrate stored as 0 is off", {{"Vibrate", 0}}, {0, 0, 0, 5, true, false, 0}},
        {"every key stored",
         {{"Sound", 1}, {"Vibrate", 1}, {"Stage", 4}, {"MaxStage", 6}, {"Money", 120}, {"Item", 0}, {"Ad", 2}},
         {4, 6, 120, 0, true, true, 2}},
        {"ColorAid stored as 1 is on", {{"ColorAid", 1}}, {0, 0, 0, 5, true, true, 0, true}},
        {"ColorAid stored as 2 is off", {{"ColorAid", 2}}, {0, 0, 0, 5, true, true, 0, false}},
    };
    DataManager dm;
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears what the previous row stored, so a key missing from this row really falls back to
        // its default.
        Stores::Preferences().DeleteAll();
        for (auto [key, value] : c.stored) StoreInt(key, value);
        const UserData d = dm.LoadUserData();
        EXPECT_EQ(d.CurrentStage, c.expected.CurrentStage);
        EXPECT_EQ(d.MaxStage, c.expected.MaxStage);
        EXPECT_EQ(d.Money, c.expected.Money);
        EXPECT_EQ(d.Item, c.expected.Item);
        EXPECT_EQ(d.PlaySound, c.expected.PlaySound);
        EXPECT_EQ(d.Vibrate, c.expected.Vibrate);
        EXPECT_EQ(d.Ad, c.expected.Ad);
        EXPECT_EQ(d.ColorAid, c.expected.ColorAid);
    }
}

// A stored 2 reads as off, and off is written as 0, so one load and save changes the stored number
// but not its meaning.
TEST_F(PlayerDataTest, SaveThenLoadGivesTheSameRecordAndSoundTwoIsRewrittenAsZero) {
    DataManager dm;
    StoreInt("Sound", 2);
    UserData d = dm.LoadUserData();
    dm.SaveUserData(d);
    EXPECT_EQ(StoredInt("Sound"), 0);

    // Differs from the defaults in the numbers, vibration and colour aid, so a field that was not
    // saved would come back wrong.
    d = {7, 9, 340, 2, true, false, 1, true};
    dm.SaveUserData(d);
    EXPECT_EQ(StoredInt("ColorAid"), 1);
    const UserData back = dm.LoadUserData();
    EXPECT_TRUE(back.ColorAid);
    EXPECT_EQ(back.CurrentStage, 7);
    EXPECT_EQ(back.MaxStage, 9);
    EXPECT_EQ(back.Money, 340);
    EXPECT_EQ(back.Item, 2);
    EXPECT_TRUE(back.PlaySound);
    EXPECT_FALSE(back.Vibrate);
    EXPECT_EQ(back.Ad, 1);
}

// The index is taken modulo the count: with three stages, 3 gives 0 and 7 gives 1.
TEST_F(PlayerDataTest, CatalogueLookupWraps) {
    StageDatabase db;
    for (int i = 0; i < 3; ++i) db.stages.push_back({"s" + std::to_string(i), i, nullptr, {}, 1, 1, 0, {}});
    EXPECT_EQ(db.GetStage(0).name, "s0");
    EXPECT_EQ(db.GetStage(3).name, "s0");
    EXPECT_EQ(db.GetStage(7).name, "s1");
}

struct ClampCase {
    const char* why;
    int storedStage;
    int expectedStage;
    const char* warning;  // a part of the warning logged, or nullptr for none
};

// A stored stage equal to the count is kept, because it is what finishing the last stage leaves
// and the lookup wraps it. Beyond that, 14 of 10 comes back to 10, and -3 becomes 0.
TEST_F(PlayerDataTest, InitClampsTheStoredStageIntoTheCatalogue) {
    WriteCatalogue(10);
    const ClampCase cases[] = {
        {"inside the catalogue", 4, 4, nullptr},
        {"the count itself wraps to the first stage", 10, 10, nullptr},
        {"past the end comes back to the count, with a warning", 14, 10, "past the catalogue's 10 stages"},
        {"absurdly far past the end too", 2147483647, 10, "past the catalogue's 10 stages"},
        {"negative is the first stage, with a warning", -3, 0, "below the first stage"},
        {"absurdly negative too", -2000000000, 0, "below the first stage"},
    };
    Managers::Instance();
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.why);
        // The warning count below is for this row alone.
        log.Clear();
        StoreInt("Stage", c.storedStage);
        Game().Init();
        EXPECT_EQ(Game().GetUserData().CurrentStage, c.expectedStage);
        EXPECT_EQ(log.Count(LogLevel::Warning, "The saved stage"), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        }
    }
}

// Three wins take the stored stage from 9 to 12, and the stage shown is one higher, 13. The stored
// number goes on past the ten stages, while the highest stage stops at 10.
TEST_F(PlayerDataTest, AdvancingPastTheLastOfTenStagesWrapsAndCapsMaxStage) {
    WriteCatalogue(10);
    StoreInt("Stage", 9);
    StoreInt("MaxStage", 9);
    StartGame();
    for (int advance = 0; advance < 3; ++advance) {
        Game().Win();
        Game().LoadNextStage();
    }
    EXPECT_EQ(Game().GetUserData().CurrentStage, 12);
    EXPECT_EQ(Game().GetCurrentStage(), 13);
    EXPECT_EQ(Game().GetMaxStage(), 10);
    EXPECT_EQ(StoredInt("MaxStage"), 10);
    EXPECT_EQ(StoredInt("Stage"), 12);
}

TEST_F(PlayerDataTest, ARecordOnDiskSurvivesARunThatNeverReachesTheGameScene) {
    StoreInt("Stage", 7);
    StoreInt("Money", 500);
    StoreInt("Item", 1);
    FlushStores();
    // A fresh process on that folder: the root starts, the game quits before
    // any stage was loaded.
    engine.Clear();
    // The old store is taken out of the engine and destroyed before a new one opens the same
    // folder, so the new one has to read the record from disk.
    engine.RemoveModule(*stores);
    stores.reset();
    stores = std::make_unique<Stores>(data.Path());
    engine.AddModule(*stores);
    Managers::Instance();
    StepFrame();
    engine.Quit();
    engine.RemoveModule(*stores);
    stores.reset();
    const std::string file = data.ReadFile(PreferenceStore::FileName);
    // The opening quote is part of the search, so "MaxStage" can't be mistaken for "Stage".
    EXPECT_NE(file.find("\"Stage\": 7"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Money\": 500"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Item\": 1"), std::string::npos) << file;
}

TEST_F(PlayerDataTest, NothingSavesARecordThatWasNotRead) {
    StoreInt("Money", 500);
    // This manager never ran Init, so it holds no loaded record; saving has to refuse and report
    // false, or its defaults would replace the stored money.
    GameManager unread;
    Managers::Instance();
    EXPECT_FALSE(unread.SaveUserData());
    EXPECT_EQ(StoredInt("Money"), 500);
}

TEST_F(PlayerDataTest, AMissingCatalogueKeepsTheStoredStage) {
    StoreInt("Stage", 6);
    StoreInt("MaxStage", 6);
    assets.Write("Data/StageData.json", "not a catalogue");
    // Drops any catalogue already cached, so the start has to read the broken text just written.
    Resources::ClearCache();
    StartGame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "StageDatabase is not loaded."));
    EXPECT_EQ(StoredInt("Stage"), 6);
    EXPECT_EQ(StoredInt("MaxStage"), 6);
}

}  // namespace
