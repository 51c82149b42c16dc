// The ad manager on the desktop ad client: loads answer on the client's
// thread, completion events reach the main thread through the dispatcher.
#include <functional>
#include <thread>

#include "engine/services/ConsentService.h"
#include "engine/services/HouseAdvert.h"
#include "game/core/AdManager.h"
#include "game/core/GameComponents.h"
#include "game/core/Managers.h"
#include "game/services/InternetConnectionChecker.h"
#include "tests/engine/services/ServiceFixture.h"

namespace {

using engine::LogLevel;

// Runs the game's ad manager against the desktop ad client and checks it from outside: by log
// lines, the advance counter, the completion events and the overlay or banner objects in the
// scene. A test writes any setting that affects the first loads, calls Started, asks for an
// advert, lets the answers arrive with Settle or StepSeconds, and closes the overlay where a
// reload is wanted. Log text is the main evidence, with Count telling how often something happened
// and IndexOf in what order. The completion events are static and outlive a test, so they are
// cleared on both sides of it.
class AdManagerTest : public engine::test::ServiceFixture {
protected:
    AdManagerTest() {
        RegisterGameComponents();
        // Handlers in these tests capture local variables by reference. One left over from an
        // earlier test would write to variables that no longer exist.
        AdManager::OnRewardAdComplete.Clear();
        AdManager::OnInterstitialAdComplete.Clear();
    }
    ~AdManagerTest() override {
        AdManager::OnRewardAdComplete.Clear();
        AdManager::OnInterstitialAdComplete.Clear();
    }
    // The ad manager after its first frame and its three loads.
    AdManager& Started() {
        AdManager& ads = AdManager::Instance();
        Settle();
        return ads;
    }
    int Count(LogLevel level, const char* text) { return log.Count(level, text); }
    // Counted from the log, so it rises as soon as a show is logged, before the overlay has been
    // looked for.
    int Shows() { return Count(LogLevel::Info, "Showing interstitial ad."); }
    // Index of the first entry that starts with `text`, or -1.
    int IndexOf(const std::string& text) {
        const auto entries = log.Entries();
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // prefix test. Lines ending in a varying response ID can be found by their fixed part.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text.rfind(text, 0) == 0) return static_cast<int>(i);
        return -1;
    }
    // The consent service settled with no form needed: the banner may show.
    void ConsentNotRequired() {
        // The setting has to be in place before the update is requested, as it decides the answer.
        Set("consent.required", "false");
        engine::Services::Consent().RequestConsentInfoUpdate({}, [](std::optional<engine::FormError>) {});
        // The answer is polled for, up to 500 times with a pause of 1 ms, so that a consent
        // service that never settles fails the test instead of hanging it.
        for (int i = 0; i < 500 && !AdManager::IsConsentSettled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A failed ASSERT leaves this helper only; the calling test carries on. The same holds for
        // the ones in CloseOverlay.
        ASSERT_TRUE(AdManager::IsConsentSettled());
    }
    // The root object that shows the offline alert, as in the game scene.
    engine::SceneObject& OfflineAlert() {
        engine::SceneObject& checker = engine.CreateObject("ConnectionChecker");
        engine::SceneObject& alert = engine.CreateObject("OfflineAlert");
        // Hidden to begin with, so that an active alert later on can be put down to the checker's
        // reaction to net.reachable.
        alert.SetActive(false);
        checker.AddComponent<InternetConnectionChecker>().connectionAlert = &alert;
        return alert;
    }
    void CloseOverlay() {
        // Steps half a second past the configured countdown, after which the close button is
        // expected to exist.
        StepSeconds(static_cast<float>(engine::Services::Settings().GetNumber("ads.countdown_s")) + 0.5f);
        auto* overlay = engine.Find("HouseAdvert");
        ASSERT_NE(overlay, nullptr);
        auto* button = overlay->GetComponent<engine::HouseAdvert>()->CloseButton();
        ASSERT_NE(button, nullptr);
        Click(*button);
        // Lets the effects of the click arrive, such as the completion event and the load of the
        // next advert, before the caller checks them.
        Settle();
    }
};

TEST_F(AdManagerTest, TheFirstFrameLoadsAppOpenInterstitialAndRewardedInThatOrder) {
    Started();
    const int appOpen = IndexOf("Loading the app open ad.");
    const int interstitial = IndexOf("Loading the interstitial ad.");
    const int rewarded = IndexOf("Loading the rewarded ad.");
    // Checking the first index is enough. If a later line were missing, its index of -1 would fail
    // the comparisons that follow.
    ASSERT_GE(appOpen, 0);
    EXPECT_LT(appOpen, interstitial);
    EXPECT_LT(interstitial, rewarded);
    EXPECT_GE(IndexOf("App open ad loaded with response : Response ID: house-app_open-"), 0);
    EXPECT_GE(IndexOf("Interstitial ad loaded with response : "), 0);
    EXPECT_GE(IndexOf("Rewarded ad loaded with response : "), 0);
    EXPECT_EQ(IndexOf("Loading banner ad."), -1) << "the banner is not requested on the first frame";
}

// The desktop client, except that its initialisation never finishes.
class NeverInitialised final : public engine::AdClient {
public:
    // Keeps a reference and no ownership, so the wrapped client has to outlive this one.
    explicit NeverInitialised(engine::AdClient& inner) : _inner(inner) {}
    // The callback is dropped, so whoever waits for it waits for good. The count shows that
    // initialisation was requested.
    void Initialize(InitCallback) override { ++initialisations; }
    void LoadInterstitial(const std::string& u, const engine::AdRequest& r, LoadCallback c) override {
        _inner.LoadInterstitial(u, r, std::move(c));
    }
    void LoadRewarded(const std::string& u, const engine::AdRequest& r, LoadCallback c) override {
        _inner.LoadRewarded(u, r, std::move(c));
    }
    void LoadAppOpen(const std::string& u, const engine::AdRequest& r, LoadCallback c) override {
        _inner.LoadAppOpen(u, r, std::move(c));
    }
    std::shared_ptr<engine::BannerView> CreateBannerView(const std::string& u, engine::AdSize s,
                                                         engine::AdPosition p) override {
        return _inner.CreateBannerView(u, s, p);
    }
    int initialisations = 0;

private:
    engine::AdClient& _inner;
};

TEST_F(AdManagerTest, TheFirstLoadsDoNotWaitForTheClientsInitialisation) {
    auto desktop = std::make_shared<engine::DesktopAdClient>(engine::Services::Settings());
    auto held = std::make_shared<NeverInitialised>(*desktop);
    // Installed before the manager's first frame, since that frame sends the loads.
    engine::Services::SetAds(held);
    AdManager& ads = AdManager::Instance();
    Frame();
    // Waits for the client's answers without running another frame. The adverts checked below are
    // thus available without a further turn of the main thread.
    desktop->WaitIdle();
    EXPECT_EQ(held->initialisations, 1);
    EXPECT_TRUE(ads.HasInterstitialAd());
    EXPECT_TRUE(ads.HasRewardedAd());
    EXPECT_TRUE(ads.IsAppOpenAdLoaded());
    desktop->StopService();  // its thread calls into the ad manager
}

TEST_F(AdManagerTest, ThereIsOneAdManagerNamedAdManagerThatSurvivesSceneLoads) {
    AdManager& ads = AdManager::Instance();
    // A second manager on an object of its own. After one frame it must be gone, with the first
    // still the instance.
    engine.CreateObject("Copy").AddComponent<AdManager>();
    Frame();
    EXPECT_EQ(&AdManager::Instance(), &ads);
    EXPECT_EQ(ads.Owner().Name(), "AdManager");
    EXPECT_EQ(ads.Owner().SceneId(), engine::Engine::kPersistentScene);
    EXPECT_EQ(engine.FindComponents<AdManager>().size(), 1u);
}

// One run of advances from a seeded counter, and what must be left at the end. The text in `why`
// also becomes the test's name, so it has to be unique among the cases.
struct Cadence {
    const char* why;
    int seed;
    std::vector<int> advances;  // additionalAdCount of each TryShowInterstitialAd
    int shows;                  // "Showing interstitial ad." lines
    int counter;                // _adCount and UserData.Ad afterwards
};

class AdCadence : public AdManagerTest, public ::testing::WithParamInterface<Cadence> {};

// Each advance adds to the counter; on reaching the threshold of 3 the manager shows an advert and
// sets the counter to 0. Six single advances go 1, 2, show, 1, 2, show and end at 0.
TEST_P(AdCadence, ShowsAtTheThresholdAndResetsTheCounter) {
    AdManager& ads = Started();
    ads.SetAdCount(GetParam().seed);
    std::vector<int> shownAt;
    for (size_t i = 0; i < GetParam().advances.size(); ++i) {
        const int before = Shows();
        ads.TryShowInterstitialAd(GetParam().advances[i]);
        if (Shows() > before) shownAt.push_back(static_cast<int>(i));
        Settle();
        // Closing the overlay makes the manager load again. Without that, the case with six
        // advances would have no advert for its second show.
        if (engine.Find("HouseAdvert")) CloseOverlay();
    }
    EXPECT_EQ(Shows(), GetParam().shows) << GetParam().why;
    EXPECT_EQ(ads.AdCount(), GetParam().counter) << GetParam().why;
    EXPECT_EQ(Managers::Game().GetUserData().Ad, GetParam().counter) << "mirrored into the player record";
}

// The threshold is reached by meeting or passing it, and nothing is carried over: a jump of 7
// leaves 0, not 4. Seeds 3 and 5 do not show by themselves; the next advance takes them to 4 and
// 6, and that one shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdCadence,
    ::testing::Values(Cadence{"threshold 3 from 0: the third advance shows", 0, {1, 1, 1}, 1, 0},
                      Cadence{"two advances show nothing", 0, {1, 1}, 0, 2},
                      Cadence{"six advances show twice", 0, {1, 1, 1, 1, 1, 1}, 2, 0},
                      Cadence{"a jump past the threshold shows once and leaves 0", 0, {7}, 1, 0},
                      Cadence{"a counter seeded at the threshold shows at the next advance", 3, {1}, 1, 0},
                      Cadence{"a counter seeded above it too", 5, {1}, 1, 0}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in a parameter's name, so everything
        // else in the sentence is replaced. The cast is needed because isalnum is undefined for
        // negative char values.
        std::string n = info.param.why;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(AdManagerTest, AThresholdReachedWithNothingLoadedLogsNotReadyAndStillResets) {
    // Makes the loads fail with "No fill". It must come before Started, which sends them.
    Set("ads.fill", "0");
    AdManager& ads = Started();
    ads.SetAdCount(2);
    // 2 + 1 reaches the threshold of 3. The counter goes back to 0 although nothing could be
    // shown, so the next attempt comes a full round later, not at the very next advance.
    ads.TryShowInterstitialAd(1);
    EXPECT_EQ(Count(LogLevel::Error, "Interstitial ad is not ready yet."), 1);
    EXPECT_EQ(ads.AdCount(), 0);
    EXPECT_EQ(Managers::Game().GetUserData().Ad, 0);
}

TEST_F(AdManagerTest, ClaimingTheRewardThroughARewardedAdvertResetsTheCounter) {
    AdManager& ads = Started();
    ads.SetAdCount(2);
    ads.ShowRewardedAdForMoreMoney();
    // No frame has run since the call, so the reset happens inside it and does not wait for the
    // advert to finish.
    EXPECT_EQ(ads.AdCount(), 0);
    EXPECT_EQ(Managers::Game().GetUserData().Ad, 0);
    // Without the reset this advance would make 2 + 1 = 3 and show an interstitial.
    ads.TryShowInterstitialAd(1);
    EXPECT_EQ(ads.AdCount(), 1) << "the advance after the claim counts 1";
    EXPECT_EQ(Shows(), 0);
}

TEST_F(AdManagerTest, FailedLoadsAreLoggedWithTheClientsTextAndNotRetried) {
    Set("ads.fill", "0");
    AdManager& ads = Started();
    // Time in which a retry would show up as a second "Loading" line.
    StepSeconds(2);
    EXPECT_EQ(Count(LogLevel::Info, "Loading the interstitial ad."), 1);
    EXPECT_EQ(Count(LogLevel::Info, "Loading the rewarded ad."), 1);
    EXPECT_EQ(Count(LogLevel::Info, "Loading the app open ad."), 1);
    EXPECT_EQ(Count(LogLevel::Error,
                    "interstitial ad failed to load an ad with error : Code: 3, Domain: house, Message: No fill"),
              1);
    EXPECT_EQ(Count(LogLevel::Error, "Rewarded ad failed to load an ad with error : Code: 3, Domain: house, Message: No fill"), 1);
    EXPECT_EQ(Count(LogLevel::Error, "app open ad failed to load an ad with error : Code: 3, Domain: house, Message: No fill"), 1);
    EXPECT_FALSE(ads.HasInterstitialAd());
    EXPECT_FALSE(ads.IsAppOpenAdLoaded());
}

TEST_F(AdManagerTest, ARewardedShowWithNothingLoadedDoesNothingAtAll) {
    Set("ads.fill", "0");
    AdManager& ads = Started();
    int raised = 0;
    AdManager::OnRewardAdComplete.Subscribe([&] { ++raised; });
    // Comparing the size of the whole log catches a line of any level. This differs from the
    // interstitial and the app open advert, which log an error when nothing is loaded.
    const size_t before = log.Entries().size();
    ads.ShowRewardedAd();
    Settle();
    EXPECT_EQ(log.Entries().size(), before);
    EXPECT_EQ(raised, 0);
}

TEST_F(AdManagerTest, ARewardReachesTheMainThreadSubscribersOnceAfterRewardToUser) {
    // The reward comes after 1 second, so the 1.5 seconds stepped below are enough to pass it.
    Set("ads.reward_s", "1");
    AdManager& ads = Started();
    std::vector<std::thread::id> calls;
    int logIndexAtCall = -1;
    AdManager::OnRewardAdComplete.Subscribe([&] {
        calls.push_back(std::this_thread::get_id());
        // Looked up while the handler runs: an index of 0 or more proves that the line was in the
        // log before the event was raised.
        logIndexAtCall = IndexOf("Reward to user");
    });
    ads.ShowRewardedAd();
    StepSeconds(1.5f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::this_thread::get_id()) << "raised on the main thread";
    EXPECT_GE(logIndexAtCall, 0) << "\"Reward to user\" is logged before the event";
    // Raising the event empties its list, so a caller has to subscribe again for every advert it
    // wants to hear about.
    EXPECT_EQ(AdManager::OnRewardAdComplete.Count(), 0u) << "a subscription covers one raise";
}

TEST_F(AdManagerTest, ARewardWithoutSubscribersIsOnlyLoggedAndALaterSubscriberMissesIt) {
    Set("ads.reward_s", "1");
    AdManager& ads = Started();
    ads.ShowRewardedAd();
    StepSeconds(1.5f);
    EXPECT_EQ(Count(LogLevel::Info, "Reward to user"), 1);
    int late = 0;
    // Subscribed after the raise. The event keeps no record of past raises, so this handler is not
    // called for the reward already given.
    AdManager::OnRewardAdComplete.Subscribe([&] { ++late; });
    StepSeconds(1);
    EXPECT_EQ(late, 0);
}

TEST_F(AdManagerTest, AClosedInterstitialRaisesItsEventOnTheMainThreadAndLoadsAgain) {
    AdManager& ads = Started();
    std::vector<std::thread::id> calls;
    AdManager::OnInterstitialAdComplete.Subscribe([&] { calls.push_back(std::this_thread::get_id()); });
    ads.ShowInterstitialAd();
    Settle();
    EXPECT_TRUE(calls.empty()) << "not while it is up";
    CloseOverlay();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::this_thread::get_id());
    // This line and the next differ only in the capital of "Ad". They are two separate messages,
    // and each must appear once.
    EXPECT_EQ(Count(LogLevel::Info, "Interstitial Ad full screen content closed."), 1) << "the reload handler";
    EXPECT_EQ(Count(LogLevel::Info, "Interstitial ad full screen content closed."), 1) << "after the event";
    // One load from the start and one after the close.
    EXPECT_EQ(Count(LogLevel::Info, "Loading the interstitial ad."), 2);
    EXPECT_TRUE(ads.HasInterstitialAd()) << "a fresh one is ready";
    for (const char* line : {"Interstitial ad full screen content opened.", "Interstitial ad recorded an impression.",
                             "Interstitial ad paid 1500 USD."})
        EXPECT_EQ(Count(LogLevel::Info, line), 1) << line;
}

TEST_F(AdManagerTest, AnInterstitialThatFailsToOpenLogsTwiceRaisesOnceAndReloads) {
    // Makes the show itself fail; the load still succeeds. No overlay comes up, so there is none
    // to close.
    Set("ads.fail.interstitial.show", "1");
    AdManager& ads = Started();
    int raised = 0;
    AdManager::OnInterstitialAdComplete.Subscribe([&] { ++raised; });
    ads.ShowInterstitialAd();
    Settle();
    // The event is raised for a failed show as well, so code that waits for the interstitial to
    // end can go on.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Count(LogLevel::Error,
                    "Interstitial ad failed to open full screen content with error : Code: 5, Domain: house, "
                    "Message: Injected failure to open (ads.fail.interstitial.show)"),
              2);
    // The failed advert is used up too, and a new one is requested just as after a normal close.
    EXPECT_EQ(Count(LogLevel::Info, "Loading the interstitial ad."), 2);
}

TEST_F(AdManagerTest, ARewardedAdvertThatFailsToOpenRaisesNothingAndReloads) {
    Set("ads.fail.rewarded.show", "1");
    AdManager& ads = Started();
    int raised = 0;
    AdManager::OnRewardAdComplete.Subscribe([&] { ++raised; });
    ads.ShowRewardedAd();
    Settle();
    // Unlike the interstitial's event, this one stands for an earned reward, so a failed show must
    // leave it silent.
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Count(LogLevel::Info, "Loading the rewarded ad."), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Rewarded ad failed to open full screen content with error : Code: 5, Domain: house, "
                                         "Message: Injected failure to open (ads.fail.rewarded.show)"),
              2);
}

TEST_F(AdManagerTest, TheTestSwitchChoosesTheUnitIdentifierAtRequestTime) {
    AdManager& ads = Started();
    // Shows the loaded advert, reads the unit it was requested with, and closes it, which requests
    // the next one. A change of the switch is therefore visible one show late.
    auto shownUnit = [&] {
        ads.ShowInterstitialAd();
        Settle();
        auto* overlay = engine.Find("HouseAdvert");
        std::string unit = overlay ? overlay->GetComponent<engine::HouseAdvert>()->Plan().unitId : "";
        CloseOverlay();  // and the reload, with the switch as it is now
        return unit;
    };
    ads.isTestAD = true;  // the advert already loaded keeps its production identifier
    EXPECT_EQ(shownUnit(), "voxelcannon/interstitial-main");
    EXPECT_EQ(shownUnit(), "house-test/interstitial");
    // The advert now waiting was requested while the switch was on, so the first show still has
    // the test unit and the second has the production one.
    ads.isTestAD = false;
    EXPECT_EQ(shownUnit(), "house-test/interstitial");
    EXPECT_EQ(shownUnit(), "voxelcannon/interstitial-main");
}

TEST_F(AdManagerTest, CreatingABannerViewOverAnExistingOneDestroysItFirst) {
    AdManager& ads = Started();
    // The banner does not show until consent is settled, so this comes before the first banner
    // load.
    ConsentNotRequired();
    ads.LoadBannerAd();
    Settle();
    ASSERT_NE(engine.Find("HouseBanner"), nullptr);
    EXPECT_EQ(Count(LogLevel::Info, "Creating banner view"), 1);
    ads.CreateBannerView();
    Frame();
    // IndexOf finds the first creation. The loop below overwrites its results as it goes and ends
    // with the last creation and the last destruction, which belong to the second
    // CreateBannerView.
    const int creating = IndexOf("Creating banner view");
    const auto entries = log.Entries();
    int lastCreating = -1, destroying = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].text == "Creating banner view") lastCreating = static_cast<int>(i);
        if (entries[i].text == "Destroying banner view.") destroying = static_cast<int>(i);
    }
    EXPECT_GT(lastCreating, creating);
    EXPECT_GT(destroying, lastCreating) << "logged after \"Creating banner view\", before the new view";
    // The new view has nothing to show until an advert is loaded into it, so the screen is empty
    // here.
    EXPECT_EQ(engine.Find("HouseBanner"), nullptr) << "the old banner left the screen";
    ads.LoadBannerAd();
    Settle();
    EXPECT_NE(engine.Find("HouseBanner"), nullptr);
    EXPECT_EQ(Count(LogLevel::Info, "Creating banner view"), 2) << "the existing view is reused";
    EXPECT_GE(IndexOf("Banner view loaded an ad with response : Response ID: house-banner-"), 0);
    // One impression for each of the two LoadBannerAd calls.
    EXPECT_EQ(Count(LogLevel::Info, "Banner view recorded an impression."), 2);
}

TEST_F(AdManagerTest, TheOfflineAlertHidesTheBannerUntilTheNetworkIsBack) {
    AdManager& ads = Started();
    ConsentNotRequired();
    engine::SceneObject& alert = OfflineAlert();
    // The steps run in order on the same manager and build on each other: the third starts offline
    // because of the second, and the fourth brings back the banner without loading it again.
    struct Step {
        const char* why;
        bool reachable;
        bool loadBanner;
        bool bannerShown;
    } steps[] = {
        {"online, a banner loads", true, true, true},
        {"offline", false, false, false},
        {"a banner loaded while offline stays hidden", false, true, false},
        {"back online", true, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        Set("net.reachable", step.reachable ? "true" : "false");
        // Gives the checker a frame to notice the new setting before a banner is requested, so the
        // load in the third step really happens under the alert.
        Frame();
        if (step.loadBanner) ads.LoadBannerAd();
        Settle();
        EXPECT_EQ(alert.ActiveSelf(), !step.reachable);
        EXPECT_EQ(engine.Find("HouseBanner") != nullptr, step.bannerShown) << "the strip drawn on the screen";
    }
}

// One full-screen format: how to ask for it, how to tell that its advert is still loaded, and the
// log line by which a show is recognised. This lets a single test body cover the three formats.
struct OfflineShow {
    const char* why;
    std::function<void(AdManager&)> request;
    std::function<bool(const AdManager&)> held;
    const char* showing;  // the line a show logs
};
// gtest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const OfflineShow& c, std::ostream* os) { *os << c.why; }

class OfflineFullScreen : public AdManagerTest, public ::testing::WithParamInterface<OfflineShow> {};

// A loaded advert asked for while the alert is up stays off the screen and
// stays loaded; the same request once the network is back shows it.
TEST_P(OfflineFullScreen, NoFullScreenAdvertOverTheOfflineAlert) {
    const OfflineShow& c = GetParam();
    AdManager& ads = Started();
    engine::SceneObject& alert = OfflineAlert();
    Set("net.reachable", "false");
    Frame();
    // Both preconditions are asserted. Without a visible alert or a loaded advert, the checks for
    // "nothing shown" would pass for the wrong reason.
    ASSERT_TRUE(alert.ActiveSelf());
    ASSERT_TRUE(c.held(ads));
    // Drops the lines from the start-up, so the counts below cover this one request.
    log.Clear();
    c.request(ads);
    Settle();
    EXPECT_EQ(engine.Find("HouseAdvert"), nullptr) << "an advert over the offline alert";
    EXPECT_TRUE(c.held(ads)) << "kept for later";
    EXPECT_EQ(Count(LogLevel::Info, c.showing), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "not ready yet."), 0) << "a loaded advert is not reported missing";
    Set("net.reachable", "true");
    Frame();
    ASSERT_FALSE(alert.ActiveSelf());
    // The refused request may have moved the counter. Starting from 0 again, the interstitial case
    // advances by exactly the threshold, as it did the first time.
    ads.SetAdCount(0);
    c.request(ads);
    Settle();
    EXPECT_NE(engine.Find("HouseAdvert"), nullptr) << "shown once the network is back";
}

// The interstitial case advances by the whole threshold, so a single call is enough to ask for a
// show. The names are already valid gtest identifiers and need no replacing.
INSTANTIATE_TEST_SUITE_P(
    Formats, OfflineFullScreen,
    ::testing::Values(
        OfflineShow{"interstitial_at_the_threshold", [](AdManager& a) { a.TryShowInterstitialAd(a.interstitialAdThreshold); },
                    [](const AdManager& a) { return a.HasInterstitialAd(); }, "Showing interstitial ad."},
        OfflineShow{"rewarded", [](AdManager& a) { a.ShowRewardedAd(); },
                    [](const AdManager& a) { return a.HasRewardedAd(); }, "Rewarded ad full screen content opened."},
        OfflineShow{"app_open", [](AdManager& a) { a.ShowAppOpenAd(); },
                    [](const AdManager& a) { return a.HasAppOpenAd(); }, "Showing app open ad."}),
    [](const auto& info) { return std::string(info.param.why); });

TEST_F(AdManagerTest, TheAppOpenAdvertIsLoadedOnceAndNeverReloaded) {
    AdManager& ads = Started();
    ASSERT_TRUE(ads.IsAppOpenAdLoaded());
    ads.ShowAppOpenAd();
    Settle();
    EXPECT_EQ(Count(LogLevel::Info, "Showing app open ad."), 1);
    // Checked with the overlay still up: the advert counts as used from the moment it is shown,
    // not from its close.
    EXPECT_FALSE(ads.IsAppOpenAdLoaded()) << "shown once";
    CloseOverlay();
    EXPECT_EQ(Count(LogLevel::Info, "App open ad full screen content closed."), 1);
    EXPECT_EQ(Count(LogLevel::Info, "Loading the app open ad."), 1);
    // With no reload after the close, a second request finds nothing and logs the error.
    ads.ShowAppOpenAd();
    EXPECT_EQ(Count(LogLevel::Error, "App open ad is not ready yet."), 1);
}

TEST(AdCompleteEvent, SubscriptionsFromManyThreadsAllLandAndCoverOneRaise) {
    AdManager::CompleteEvent event;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                const int token = event.Subscribe([&] { ++calls; });
                // Every odd i takes its own subscription back while other threads are adding
                // theirs, so a token must identify the same handler however the list changes. Each
                // thread keeps 100 of its 200, which makes 400 in all.
                if (i % 2) event.Unsubscribe(token);
            }
        });
    // Joined before counting, so that no thread is still changing the list and the numbers are
    // exact.
    for (auto& t : threads) t.join();
    EXPECT_EQ(event.Count(), 400u);
    event.Raise();
    EXPECT_EQ(calls, 400);
    // The first raise used up the 400 subscriptions, so the total does not move.
    event.Raise();
    EXPECT_EQ(calls, 400);
}

TEST(AdCompleteEvent, SubscribersAreCalledInSubscriptionOrder) {
    AdManager::CompleteEvent event;
    std::string order;
    event.Subscribe([&] { order += "a"; });
    const int b = event.Subscribe([&] { order += "b"; });
    event.Subscribe([&] { order += "c"; });
    // Removes the middle one, which must leave the other two in their order.
    event.Unsubscribe(b);
    event.Raise();
    EXPECT_EQ(order, "ac");
}

}  // namespace
