// The root's registration and scene hand-over, and panels following the status.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/core/UIManager.h"

using namespace engine;

namespace {

// Shown asks whether a panel is visible with all its parents, OwnFlag whether its own switch is
// on. The two differ when a parent is inactive. Both return false for a path that does not exist,
// so a false result alone does not prove the panel is there.
class PanelSwitchTest : public GameFixture {
protected:
    bool Shown(const char* path) {
        SceneObject* canvas = engine.Find("Canvas");
        SceneObject* o = canvas ? canvas->Find(path) : nullptr;
        return o && o->ActiveInHierarchy();
    }
    bool OwnFlag(const char* path) {
        SceneObject* canvas = engine.Find("Canvas");
        SceneObject* o = canvas ? canvas->Find(path) : nullptr;
        return o && o->ActiveSelf();
    }
};

// Builds the JSON of one panel whose UIToggle has a flag for each status. The extra text goes
// between the name and the components, so it must end with its own comma.
std::string Panel(const char* name, bool before, bool in, bool end, const char* extra = "") {
    auto b = [](bool v) { return v ? "true" : "false"; };
    return std::string(R"({"name": ")") + name + R"(", )" + extra + R"("components": [{"type": "UIToggle", "fields": {"beforeGame": )" +
           b(before) + R"(, "inGame": )" + b(in) + R"(, "ending": )" + b(end) + "}}]}";
}

TEST_F(PanelSwitchTest, PanelsFollowEveryStatusChange) {
    // Start and Hud have opposite flags in every status, so each change between them shows. Never
    // and Always catch a switch that ignores the flags.
    WriteGameScene(Panel("Start", true, false, false) + ",\n" + Panel("Hud", false, true, true) + ",\n" +
                   Panel("Never", false, false, false) + ",\n" + Panel("Always", true, true, true));
    StartGame();
    struct Step {
        const char* why;
        std::function<void()> act;
        bool start, hud;
    } steps[] = {
        {"after the stage load", [] {}, true, false},
        {"the first drag starts the game", [this] { Game().GameStart(); }, false, true},
        {"a defeat", [this] { Game().NoMoreBall(); }, false, true},
        {"extra balls", [this] { Game().GetExtraBall(3); }, false, true},
        {"a win", [this] { Game().Win(); }, false, true},
        {"the next stage", [this] { Game().LoadNextStage(); }, true, false},
    };
    // The steps share one game and build on each other: extra balls resume the defeat of the step
    // before, and the next stage loads only because the win has ended this one. Their order
    // matters.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        s.act();
        EXPECT_EQ(Shown("Start"), s.start);
        EXPECT_EQ(Shown("Hud"), s.hud);
        EXPECT_FALSE(Shown("Never"));
        EXPECT_TRUE(Shown("Always"));
    }
}

TEST_F(PanelSwitchTest, APanelUnderAnInactiveParentGetsItsOwnFlagSet) {
    WriteGameScene(R"({"name": "Holder", "children": [)" + Panel("Inner", true, true, false) + "]}");
    StartGame();
    Game().Win();  // Inner off
    ASSERT_FALSE(OwnFlag("Holder/Inner"));
    // Switched off after the win, so Inner starts with its own flag off under a hidden parent.
    // SetAllUI must still turn that flag on, or the panel would stay hidden once Holder comes
    // back.
    engine.Find("Canvas")->Find("Holder")->SetActive(false);
    Managers::UI().SetAllUI(GameStatus::InGame);
    EXPECT_TRUE(OwnFlag("Holder/Inner"));
    EXPECT_FALSE(Shown("Holder/Inner"));
    // Already unseen where its flag is false: its own state is left alone.
    Managers::UI().SetAllUI(GameStatus::Ending);
    EXPECT_TRUE(OwnFlag("Holder/Inner"));
}

// All three flags are true, so a panel that took part in switching would be turned on here.
// Staying off shows that it was not picked up at load.
TEST_F(PanelSwitchTest, APanelInactiveAtLoadIsNeverSwitched) {
    WriteGameScene(Panel("Hidden", true, true, true, R"("active": false, )"));
    StartGame();
    Managers::UI().SetAllUI(GameStatus::InGame);
    EXPECT_FALSE(OwnFlag("Hidden"));
}

// The root hears about each scene load but sets the game up only for the scene named "Game". The
// first half shows that another scene leaves the stage catalogue unloaded.
TEST_F(PanelSwitchTest, OnlyTheSceneGameIsSetUp) {
    assets.Write("scenes/Other.json", R"({"name": "Other", "children": [{"name": "Thing"}]})");
    Managers& root = Managers::Instance();
    // The root subscribes to scene loads in its first frame, so it needs one before the load
    // starts.
    StepFrame();
    auto op = scenes.LoadScene("Other");
    for (int i = 0; i < 10 && !op->IsDone(); ++i) StepFrame();
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(root._gameStarted);
    EXPECT_FALSE(Game().GetStageDatabase());
    auto game = scenes.LoadScene("Game");
    for (int i = 0; i < 10 && !game->IsDone(); ++i) StepFrame();
    EXPECT_TRUE(root._gameStarted);
    EXPECT_TRUE(Game().GetStageDatabase());
}

TEST_F(PanelSwitchTest, BeforeTheGameSceneTheRootDrivesNothing) {
    Managers::Instance();
    StepFrame();
    // The raised flag acts as a probe: a root that was already driving the game would answer it
    // and take it down within the next frame.
    Game().CannonballDestroyed = true;
    StepFrame();
    EXPECT_TRUE(Game().CannonballDestroyed);
}

TEST_F(PanelSwitchTest, ASecondRootDestroysItselfAndTheFirstStays) {
    SceneObject& first = engine.CreateObject("First");
    Managers& a = first.AddComponent<Managers>();
    SceneObject& second = engine.CreateObject("Second");
    second.AddComponent<Managers>();
    // The second root is marked during AddComponent, before any frame runs, and it takes its whole
    // object with it. The frame below carries out the removal.
    EXPECT_TRUE(second.IsDestroyPending());
    StepFrame();
    EXPECT_EQ(&Managers::Instance(), &a);
    EXPECT_EQ(engine.FindComponents<Managers>().size(), 1u);
}

TEST_F(PanelSwitchTest, InstanceWithoutARootMakesOne) {
    Managers& made = Managers::Instance();
    EXPECT_EQ(made.Owner().Name(), "@Managers");
    // The second call must find the root made by the first instead of making another.
    EXPECT_EQ(&Managers::Instance(), &made);
}

}  // namespace
