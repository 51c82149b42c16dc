// The root's registration and scene hand-over, and panels following the status.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/services/ServiceDialog.h"
#include "engine/ui/Button.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/Services.h"
#include "game/core/AdManager.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/core/UIManager.h"

using namespace engine;

namespace {

// Runs the game from hand-written scenes to check which status shows which panel, when the root
// sets the game up, and when adverts may appear. Canvas children are built as JSON, by Panel or as
// raw strings, and WriteGameScene has to store them before the scene loads. The tests then step
// frames by hand, look objects up by their path under the canvas, and count log lines. The advert
// fixtures build on one another: the consent cases reuse the helpers that remove the service
// delays and wait for a loaded advert.
class PanelSwitchTest : public GameFixture {
protected:
    // Takes the parents into account, so a panel whose own flag is true still counts as not shown
    // under an inactive holder. A path that finds nothing also gives false, so an EXPECT_FALSE on
    // it can't tell hidden from absent.
    bool Shown(const char* path) {
        SceneObject* canvas = engine.Find("Canvas");
        SceneObject* o = canvas ? canvas->Find(path) : nullptr;
        return o && o->ActiveInHierarchy();
    }
    // Reads the object's own flag alone, whatever its parents are; comparing it with Shown tells a
    // switched-off panel from one hidden by its holder.
    bool OwnFlag(const char* path) {
        SceneObject* canvas = engine.Find("Canvas");
        SceneObject* o = canvas ? canvas->Find(path) : nullptr;
        return o && o->ActiveSelf();
    }
};

// The extra text is pasted between the name and the components, so it has to be whole JSON members
// ending in a comma, such as "active": false followed by a comma. The three flags are the statuses
// in which the panel should be on.
std::string Panel(const char* name, bool before, bool in, bool end, const char* extra = "") {
    auto b = [](bool v) { return v ? "true" : "false"; };
    return std::string(R"({"name": ")") + name + R"(", )" + extra + R"("components": [{"type": "UIToggle", "fields": {"beforeGame": )" +
           b(before) + R"(, "inGame": )" + b(in) + R"(, "ending": )" + b(end) + "}}]}";
}

// Four panels cover the flag combinations that matter: on only before the game, on only during and
// after it, on in no status, and on in all three.
TEST_F(PanelSwitchTest, PanelsFollowEveryStatusChange) {
    WriteGameScene(Panel("Start", true, false, false) + ",\n" + Panel("Hud", false, true, true) + ",\n" +
                   Panel("Never", false, false, false) + ",\n" + Panel("Always", true, true, true));
    StartGame();
    // The steps share one running game and are played in order, so a row starts from the status
    // the row above left behind. The extra balls come after the defeat for that reason, and the
    // next stage after the win.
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
    // The trace names the step, since the same four checks run for all of them.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        s.act();
        EXPECT_EQ(Shown("Start"), s.start);
        EXPECT_EQ(Shown("Hud"), s.hud);
        EXPECT_FALSE(Shown("Never"));
        EXPECT_TRUE(Shown("Always"));
    }
}

// Separates two questions the switch has to ask: whether the panel's own flag must change, and
// whether the panel is visible at all.
TEST_F(PanelSwitchTest, APanelUnderAnInactiveParentGetsItsOwnFlagSet) {
    WriteGameScene(R"({"name": "Holder", "children": [)" + Panel("Inner", true, true, false) + "]}");
    StartGame();
    // Inner has ending false, so the win clears its own flag while Holder is still active; this
    // gives the later call a flag to turn back on.
    Game().Win();  // Inner off
    ASSERT_FALSE(OwnFlag("Holder/Inner"));
    engine.Find("Canvas")->Find("Holder")->SetActive(false);
    // InGame wants Inner on and it is not visible, so its own flag is set although the inactive
    // Holder keeps it off the screen.
    Managers::UI().SetAllUI(GameStatus::InGame);
    EXPECT_TRUE(OwnFlag("Holder/Inner"));
    EXPECT_FALSE(Shown("Holder/Inner"));
    // Already unseen where its flag is false: its own state is left alone.
    Managers::UI().SetAllUI(GameStatus::Ending);
    // Ending wants Inner off, but the inactive Holder already hides it, so the flag set by the
    // InGame call stays true.
    EXPECT_TRUE(OwnFlag("Holder/Inner"));
}

// All three of its flags are true, so any switch that reached this panel would have turned it on.
TEST_F(PanelSwitchTest, APanelInactiveAtLoadIsNeverSwitched) {
    WriteGameScene(Panel("Hidden", true, true, true, R"("active": false, )"));
    StartGame();
    Managers::UI().SetAllUI(GameStatus::InGame);
    EXPECT_FALSE(OwnFlag("Hidden"));
}

// Loads another scene first and the game scene second with the same root, so the start is shown to
// depend on which scene arrives and not on a load having happened.
TEST_F(PanelSwitchTest, OnlyTheSceneGameIsSetUp) {
    assets.Write("scenes/Other.json", R"({"name": "Other", "children": [{"name": "Thing"}]})");
    Managers& root = Managers::Instance();
    StepFrame();
    auto op = scenes.LoadScene("Other");
    // Loading finishes over several frames; the limit of ten makes a load that never completes
    // fail the next check instead of hanging the run.
    for (int i = 0; i < 10 && !op->IsDone(); ++i) StepFrame();
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(root._gameStarted);
    EXPECT_FALSE(Game().GetStageDatabase());
    auto game = scenes.LoadScene("Game");
    for (int i = 0; i < 10 && !game->IsDone(); ++i) StepFrame();
    EXPECT_TRUE(root._gameStarted);
    EXPECT_TRUE(Game().GetStageDatabase());
}

// The flag is raised by hand with no game scene loaded. That it still stands after a frame shows
// the root did not act on it.
TEST_F(PanelSwitchTest, BeforeTheGameSceneTheRootDrivesNothing) {
    Managers::Instance();
    StepFrame();
    Game().CannonballDestroyed = true;
    StepFrame();
    EXPECT_TRUE(Game().CannonballDestroyed);
}

// The first component to arrive is the one Instance returns; a later one gives up its whole
// object, not just itself.
TEST_F(PanelSwitchTest, ASecondRootDestroysItselfAndTheFirstStays) {
    SceneObject& first = engine.CreateObject("First");
    Managers& a = first.AddComponent<Managers>();
    SceneObject& second = engine.CreateObject("Second");
    second.AddComponent<Managers>();
    // The mark is there as soon as the component is added, but the object goes only with the next
    // frame, which is why the count of roots is taken after StepFrame.
    EXPECT_TRUE(second.IsDestroyPending());
    StepFrame();
    EXPECT_EQ(&Managers::Instance(), &a);
    EXPECT_EQ(engine.FindComponents<Managers>().size(), 1u);
}

TEST_F(PanelSwitchTest, InstanceWithoutARootMakesOne) {
    Managers& made = Managers::Instance();
    EXPECT_EQ(made.Owner().Name(), "@Managers");
    // Compares addresses: the second call has to return the root already made instead of creating
    // another.
    EXPECT_EQ(&Managers::Instance(), &made);
}

}  // namespace

namespace {

struct DependencyCase {
    const char* status;
    bool initialised;
};

// Runs one body per dependency status; the parameter says only whether analytics should come up.
class DependencyCheckTest : public GameFixture, public ::testing::WithParamInterface<DependencyCase> {};

TEST_P(DependencyCheckTest, TheGameRunsEitherWayOnlyTheLogDiffers) {
    std::string error;
    ASSERT_TRUE(Services::Settings().SetAssignment(std::string("deps.status=") + GetParam().status, error)) << error;
    // Without the simulated delay the reply can come early in the wait below.
    ASSERT_TRUE(Services::Settings().SetAssignment("deps.latency_ms=0", error)) << error;
    StartGame();
    // The reply arrives in real time, so this polls for up to 500 times 2 ms, about one second.
    // The prefix "Analytics " begins both outcome lines, so the wait ends whichever way the check
    // went.
    for (int i = 0; i < 500 && !log.Contains(LogLevel::Info, "Analytics "); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The two texts don't contain one another, so exactly one of these checks finds its line in
    // either outcome.
    EXPECT_EQ(log.Contains(LogLevel::Info, "Analytics initialised"), GetParam().initialised);
    EXPECT_EQ(log.Contains(LogLevel::Info, "Analytics not initialised"), !GetParam().initialised);
    EXPECT_EQ(log.Count(LogLevel::Error, "app-services dependencies"), GetParam().initialised ? 0 : 1);
    // The app pointer is loaded through the root and stays null when the dependencies are missing,
    // so code using it has to allow for null.
    EXPECT_EQ(Managers::Instance().app->load() != nullptr, GetParam().initialised);
    EXPECT_TRUE(Managers::Instance()._gameStarted);
    EXPECT_EQ(Game().CannonballCount, 3);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, DependencyCheckTest,
                         ::testing::Values(DependencyCase{"available", true}, DependencyCase{"missing", false}));

}  // namespace

namespace {

class AdvertsAtLoadTest : public GameFixture {
protected:
    // Set before anything asks for an advert or for consent, so neither reply is held back by a
    // simulated delay.
    AdvertsAtLoadTest() {
        Set("ads.latency_ms", "0");
        Set("consent.latency_ms", "0");
    }
    // Returns void because ASSERT_TRUE needs that. A failed assert leaves only this helper, and
    // the calling test goes on.
    static void Set(const char* name, const char* value) {
        std::string error;
        ASSERT_TRUE(Services::Settings().Set(name, value, error)) << error;
    }
    // The root and the ad manager past their first frames, the app-open
    // advert loaded.
    AdManager& AdvertsLoaded() {
        AdManager& ads = AdManager::Instance();
        Managers::Instance();
        StepFrame();  // first frames: the adverts are requested, the root subscribes
        // Frames and short sleeps alternate because the load needs both the engine's steps and
        // real time. It gives up after 500 rounds, at least one second.
        for (int i = 0; i < 500 && !ads.IsAppOpenAdLoaded(); ++i) {
            StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // An ASSERT can't be used in a function that returns a reference, so a failure is recorded
        // and the test still continues with the manager.
        EXPECT_TRUE(ads.IsAppOpenAdLoaded());
        return ads;
    }
    // Frames with the services' replies let in between.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Counts over the whole captured log, so a value of 1 after two scene loads means the second
    // load added none.
    int AppOpenShows() { return log.Count(LogLevel::Info, "Showing app open ad."); }
    bool AdvertOnScreen() { return engine.Find("HouseAdvert") != nullptr; }
    SceneObject* ConsentDialog() { return engine.Find("ConsentForm"); }
};

// The scene is loaded twice in one process. The banner requests go 1, then 2, while the app-open
// count stays at 1, because isNewStart is already false at the second load.
TEST_F(AdvertsAtLoadTest, OneAppOpenAttemptPerLaunchAndABannerPerGameSceneLoad) {
    Set("consent.required", "false");
    WriteGameScene(R"({"name": "Consent", "components": [{"type": "GDPRScript"}]})");
    AdManager& ads = AdvertsLoaded();
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        auto op = scenes.LoadScene("Game");
        for (int i = 0; i < 10 && !op->IsDone(); ++i) StepFrame();
        Frames(10);
        EXPECT_FALSE(ads.isNewStart);
        EXPECT_EQ(AppOpenShows(), 1);
        EXPECT_EQ(log.Count(LogLevel::Info, "Loading banner ad."), load);
    }
}

struct ConsentCase {
    const char* why;
    bool required;
    bool updateFails;
    bool answered;  // the form is answered before the check
    bool offline;   // the network is unreachable until the end
    int shows;
    bool banner;  // a banner on the screen at the end
};
// GoogleTest finds this by its name and type and prints the reason instead of the raw bytes of the
// struct.
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.why; }

class AppOpenConsentTest : public AdvertsAtLoadTest, public ::testing::WithParamInterface<ConsentCase> {
protected:
    bool BannerOnScreen() { return engine.Find("HouseBanner") != nullptr; }
    // Separate from BannerOnScreen, so an impression recorded for a banner that is not visible is
    // caught as well.
    int BannerImpressions() { return log.Count(LogLevel::Info, "Banner view recorded an impression."); }
};

// The consent form comes on the game scene's first frame; the app-open
// advert of the launch may only follow once it is answered, and the banner
// only shows then, though it is requested at the scene's load as ever.
TEST_P(AppOpenConsentTest, NoAdvertBeforeTheConsentFormIsAnswered) {
    const ConsentCase& c = GetParam();
    Set("consent.required", c.required ? "true" : "false");
    Set("consent.fail.update", c.updateFails ? "true" : "false");
    // Unreachable before the adverts and the scene load, so the offline cases never have a moment
    // online until the end.
    Set("net.reachable", c.offline ? "false" : "true");
    WriteGameScene(R"({"name": "Consent", "components": [{"type": "GDPRScript"}]},
      {"name": "OfflineAlert"},
      {"name": "Checker", "components": [{"type": "InternetConnectionChecker",
        "fields": {"connectionAlert": "Canvas/OfflineAlert"}}]})");
    AdvertsLoaded();
    auto op = scenes.LoadScene("Game");
    for (int i = 0; i < 10 && !op->IsDone(); ++i) StepFrame();
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(log.Count(LogLevel::Info, "Loading banner ad."), 1) << "requested at the load, as ever";
    Frames(30);
    // No form appears when consent is not required or when its update fails. The failed update
    // still counts as unsettled: that case expects no advert and no banner.
    EXPECT_EQ(ConsentDialog() != nullptr, c.required && !c.updateFails) << "the form asks";
    if (ConsentDialog()) {
        EXPECT_EQ(AppOpenShows(), 0) << "an advert before the consent form was answered";
        EXPECT_FALSE(AdvertOnScreen());
        // Ten times the earlier wait, so an advert that only waits for a timeout would show up
        // here.
        Frames(300);  // the player takes a while
        EXPECT_EQ(AppOpenShows(), 0);
        EXPECT_FALSE(AdvertOnScreen()) << "an advert over the consent form";
        EXPECT_FALSE(BannerOnScreen()) << "a banner beside the consent form";
        EXPECT_EQ(BannerImpressions(), 0) << "an impression of a banner nobody saw";
        if (c.answered) {
            // The first choice stands for consenting. The button is checked for null before the
            // click because a null would crash the run.
            Button* consent = ConsentDialog()->GetComponent<ServiceDialog>()->ChoiceButton(0);
            ASSERT_NE(consent, nullptr);
            consent->Click();
            Frames(10);
        }
    }
    // In these cases consent is already settled, so the network is the only thing left holding the
    // adverts back; restoring it has to be enough, with no new scene load.
    if (c.offline) {
        Frames(30);
        EXPECT_EQ(AppOpenShows(), 0) << "an advert over the offline alert";
        EXPECT_FALSE(AdvertOnScreen());
        EXPECT_FALSE(BannerOnScreen());
        Set("net.reachable", "true");
        Frames(10);
    }
    // The totals are taken at the end for all cases, so an advert shown twice fails as surely as
    // one not shown.
    EXPECT_EQ(AppOpenShows(), c.shows);
    EXPECT_EQ(AdvertOnScreen(), c.shows > 0);
    EXPECT_EQ(BannerOnScreen(), c.banner);
    EXPECT_EQ(BannerImpressions(), c.banner ? 1 : 0);
}

// The reason doubles as the test's name, so it has to be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppOpenConsentTest,
    ::testing::Values(ConsentCase{"consent_asked_then_given", true, false, true, false, 1, true},
                      ConsentCase{"consent_asked_never_answered", true, false, false, false, 0, false},
                      ConsentCase{"no_consent_needed", false, false, false, false, 1, true},
                      ConsentCase{"consent_update_failed", true, true, false, false, 0, false},
                      ConsentCase{"offline_launch_waits_for_the_network", true, false, true, true, 1, true},
                      // Settled at the load already, before the alert's checker has run.
                      ConsentCase{"offline_with_no_consent_needed", false, false, false, true, 1, true}),
    [](const auto& info) { return std::string(info.param.why); });

}  // namespace
