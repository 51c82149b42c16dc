// The stage list: built in catalogue order, names for reached stages, "???"
// and no reaction for the rest, a choice loading the stage and closing the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "game/core/GameComponents.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"
#include "game/ui/StagePanel.h"
#include "game/ui/StageSelectButton.h"
#include "game/ui/StageSelectUI.h"

namespace {

class StageSelectTest : public ::testing::Test {
protected:
    // The loaders and component types are registered first, since the entry template is loaded
    // further down. The list starts inactive and the button is a separate root object, so it can
    // open the list while the list is hidden.
    StageSelectTest() {
        engine::RegisterStandardLoaders();
        engine::RegisterUiComponents();
        RegisterGameComponents();
        list = &engine.CreateObject("StageSelect");
        list->AddComponent<engine::RectTransform>();
        content = &engine.CreateObject("Content", list).AddComponent<engine::RectTransform>();
        auto& ui = list->AddComponent<StageSelectUI>();
        ui.parent = content;
        ui.stagePanel = engine::Resources::Load<engine::ObjectTemplate>("Templates/UI/StagePanel");
        list->SetActive(false);
        button = &engine.CreateObject("StageButton").AddComponent<StageSelectButton>();
        button->stageSelectUI = list;
    }
    // The loader registry and the cache outlive the fixture. Putting the real loader back and
    // emptying the cache keeps the made-up catalogue out of later tests.
    ~StageSelectTest() override {
        StageDatabase::RegisterLoader();
        engine::Resources::ClearCache();
    }

    // A catalogue of `count` stages named "Stage 1" ..., each with an empty
    // target but those at the 0-based indices `withoutTarget`.
    void UseCatalogue(int count, std::vector<int> withoutTarget = {}) {
        auto stages = std::make_shared<StageDatabase>();
        // All stages that have a target share this one empty template; the tests only depend on
        // whether a target is there.
        auto target = std::make_shared<engine::ObjectTemplate>();
        for (int i = 0; i < count; ++i) {
            const bool none = std::find(withoutTarget.begin(), withoutTarget.end(), i) != withoutTarget.end();
            stages->stages.push_back({"Stage " + std::to_string(i + 1), i + 1, none ? nullptr : target, {}, 1, 5, 0, {}});
        }
        // The loader ignores its source and returns this catalogue for any .json path. The order
        // matters: the loader is replaced, then the cache drops a catalogue loaded earlier, and
        // only then does Init run and pick up the new one. Tests set MaxStage and CurrentStage
        // after this call.
        engine::Resources::RegisterLoader<StageDatabase>(
            {".json"}, [stages](const engine::Resources::Source&) { return stages; });
        engine::Resources::ClearCache();
        Managers::Game().Init();
    }
    // Opens the list the way a player does, through the button, then runs a frame so that the
    // entries are up to date before a test reads them.
    void Open() {
        button->OnClicked();
        engine.RunFrame(0.02f);
    }
    // A child's position is its 0-based catalogue index. The index must be below the child count
    // and the entries must have been built, so call Open first.
    StagePanel& Entry(int i) const { return *content->Owner().Child(i).GetComponent<StagePanel>(); }
    std::string Name(int i) const {
        return content->Owner().Child(i).Find("Name")->GetComponent<engine::Text>()->text;
    }
    bool LockShown(int i) const { return content->Owner().Child(i).Find("Lock")->ActiveSelf(); }

    engine::Engine engine;
    engine::LogCapture log;
    engine::SceneObject* list = nullptr;
    engine::RectTransform* content = nullptr;
    StageSelectButton* button = nullptr;
};

TEST_F(StageSelectTest, ReachedStagesShowTheirNamesAndTheRestAreLocked) {
    UseCatalogue(5);
    Managers::Game().GetUserData().MaxStage = 2;
    Managers::Game().GetUserData().CurrentStage = 1;
    Open();
    const StagePanel& current = Entry(1);
    EXPECT_EQ(current.background->color, current.currentColor) << "the stage being played";
    EXPECT_EQ(Entry(0).background->color, Entry(0).unlockedColor);
    EXPECT_EQ(Entry(3).background->color, Entry(3).lockedColor);
    ASSERT_EQ(content->Owner().ChildCount(), 5);
    const char* expected[] = {"Stage 1", "Stage 2", "Stage 3", "???", "???"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Name(i), expected[i]) << "entry " << i + 1;
        EXPECT_EQ(LockShown(i), i > 2) << "entry " << i + 1;
        EXPECT_EQ(content->Owner().Child(i).Name(), "Stage" + std::to_string(i + 1));
        EXPECT_EQ(content->Owner().Child(i).Find("Number/Label")->GetComponent<engine::Text>()->text, std::to_string(i + 1));
    }
}

TEST_F(StageSelectTest, ALockedEntryIgnoresTheClickAndTheListStaysOpen) {
    UseCatalogue(5);
    Managers::Game().GetUserData().MaxStage = 2;
    Managers::Game().GetUserData().CurrentStage = 1;
    Open();
    // Index 3 lies just past MaxStage 2, the first locked entry. The click goes through the
    // engine's button, so the entry's own wiring is tested too.
    content->Owner().Child(3).GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(list->ActiveSelf());
    EXPECT_EQ(Managers::Game().GetUserData().CurrentStage, 1);
}

// Index 1 is within MaxStage 3 and is locked only for its missing target. It still takes up a
// place in the list: the third entry must select stage index 2, where a list that skipped the gap
// would select 1.
TEST_F(StageSelectTest, AnEntryWithoutATargetIsLockedEvenWhenReachedAndTheNextKeepsItsIndex) {
    UseCatalogue(4, {1});  // as a malformed catalogue entry is kept
    GameManager& game = Managers::Game();
    game.GetUserData().MaxStage = 3;
    game.GetUserData().CurrentStage = 0;
    Open();
    EXPECT_EQ(Name(1), "???");
    EXPECT_TRUE(LockShown(1));
    EXPECT_EQ(Entry(1).background->color, Entry(1).lockedColor);
    content->Owner().Child(1).GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(list->ActiveSelf()) << "the click is ignored";
    EXPECT_EQ(game.GetUserData().CurrentStage, 0);
    EXPECT_EQ(Name(2), "Stage 3");
    content->Owner().Child(2).GetComponent<engine::Button>()->Click();
    EXPECT_EQ(game.GetUserData().CurrentStage, 2);
}

TEST_F(StageSelectTest, AReachedEntryChangesTheStageAndClosesTheList) {
    UseCatalogue(5);
    GameManager& game = Managers::Game();
    game.GetUserData().MaxStage = 3;
    // The status is set to InGame so that the later BeforeStart can only come from the choice. The
    // subscription follows UseCatalogue, so whatever Init does is not counted.
    game.CurrentGameStatus = GameStatus::InGame;
    int stageChanges = 0;
    game.OnStageChanged.Subscribe([&] { ++stageChanges; });
    Open();
    content->Owner().Child(2).GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(list->ActiveSelf());
    EXPECT_EQ(game.GetUserData().CurrentStage, 2);
    EXPECT_EQ(game.CurrentGameStatus, GameStatus::BeforeStart);
    EXPECT_EQ(stageChanges, 1);
}

// With four stages the last index is 3, and winning the last stage leaves MaxStage at 4, one past
// the end. Both values must unlock all the entries. Closing and reopening on each pass makes the
// list read the new value.
TEST_F(StageSelectTest, MaxStageAtTheLastIndexOrTheCatalogueSizeUnlocksEveryEntry) {
    UseCatalogue(4);
    Open();
    for (int maxStage : {3, 4}) {  // the last stage reached; the last stage won
        list->GetComponent<StageSelectUI>()->ToggleUI(false);
        Managers::Game().GetUserData().MaxStage = maxStage;
        Open();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Name(i), "Stage " + std::to_string(i + 1)) << "MaxStage " << maxStage;
    }
}

// Index 4 is locked while MaxStage is 3 and opens once it is 4. A count of 5 after the second
// opening shows that the entries were refreshed in place; building them again would give 10.
TEST_F(StageSelectTest, ReopeningShowsStagesReachedMeanwhileWithoutRebuilding) {
    UseCatalogue(5);
    Managers::Game().GetUserData().MaxStage = 3;
    Open();
    EXPECT_EQ(Name(4), "???");
    list->GetComponent<StageSelectUI>()->ToggleUI(false);
    Managers::Game().GetUserData().MaxStage = 4;
    Open();
    EXPECT_EQ(content->Owner().ChildCount(), 5) << "entries are built once";
    EXPECT_EQ(Name(4), "Stage 5");
    EXPECT_FALSE(LockShown(4));
    EXPECT_EQ(Entry(4).StageIndex(), 4);
}

// A catalogue without stages is valid: no entries are built, yet the list still opens.
TEST_F(StageSelectTest, AnEmptyCatalogueBuildsAnEmptyList) {
    UseCatalogue(0);
    Open();
    EXPECT_EQ(content->Owner().ChildCount(), 0);
    EXPECT_TRUE(list->ActiveSelf());
}

TEST_F(StageSelectTest, AMissingEntryTemplateIsLoggedAndTheListOpensEmpty) {
    UseCatalogue(3);
    // The template is cleared before the first opening because that is when the entries are built.
    // The catalogue has three stages, so the empty list comes from the missing template alone.
    list->GetComponent<StageSelectUI>()->stagePanel = nullptr;
    Open();
    EXPECT_EQ(content->Owner().ChildCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "StageSelectUI"));
    EXPECT_TRUE(list->ActiveSelf());
}

}  // namespace
