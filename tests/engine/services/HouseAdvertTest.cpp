// The desktop ad client's adverts in the window: what a player sees and can
// touch, and the events they raise.
#include <mutex>
#include <thread>
#include <vector>

#include "engine/services/DesktopFullScreenAd.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/HouseBanner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Image.h"
#include "tests/engine/services/ServiceFixture.h"

namespace engine {
namespace {

// The game's aiming surface: a full-screen drag target on a canvas.
class DragRecorder final : public Component, public DragHandler {
public:
    static constexpr const char* kTypeName = "DragRecorder";
    // Counts all three stages of a drag together, so zero means that not even the beginning of one
    // arrived.
    int events = 0;
    void OnBeginDrag(const PointerData&) override { ++events; }
    void OnDrag(const PointerData&) override { ++events; }
    void OnEndDrag(const PointerData&) override { ++events; }
};

class HouseAdvertTest : public test::ServiceFixture {
protected:
    // Loads an advert of `format`; the events it raises are recorded by name.
    std::shared_ptr<FullScreenAd> Load(AdFormat format) {
        std::shared_ptr<FullScreenAd> loaded;
        std::optional<AdError> error;
        // Shared by the three kinds of load. It fills locals by reference, so WaitIdle must come
        // before they are read; a failed load then makes the helper return null.
        auto done = [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
            loaded = std::move(ad);
            error = e;
        };
        if (format == AdFormat::Rewarded) Ads().LoadRewarded("unit/r", {}, done);
        else if (format == AdFormat::AppOpen) Ads().LoadAppOpen("unit/a", {}, done);
        else Ads().LoadInterstitial("unit/i", {}, done);
        Ads().WaitIdle();
        if (!loaded) return nullptr;
        // Makes a handler that appends one name to the list under the lock. The handlers keep a
        // pointer to the fixture.
        auto note = [this](const char* what) {
            return [this, what] {
                std::lock_guard lock(_mutex);
                _events.push_back(what);
            };
        };
        loaded->OnAdFullScreenContentOpened.Add(note("opened"));
        loaded->OnAdImpressionRecorded.Add(note("impression"));
        // The amount and currency become part of the entry: a value of 1500 in USD is recorded as
        // "paid 1500 USD".
        loaded->OnAdPaid.Add([this](const AdValue& v) {
            std::lock_guard lock(_mutex);
            _events.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
        });
        loaded->OnAdClicked.Add(note("clicked"));
        loaded->OnAdFullScreenContentClosed.Add(note("closed"));
        loaded->OnAdFullScreenContentFailed.Add([this](const AdError&) {
            std::lock_guard lock(_mutex);
            _events.push_back("failed");
        });
        return loaded;
    }
    std::vector<std::string> Events() {
        std::lock_guard lock(_mutex);
        return _events;
    }
    // Null when no advert is open, which is how the tests check both that one appeared and that it
    // has gone.
    HouseAdvert* Overlay() {
        SceneObject* o = engine.Find("HouseAdvert");
        return o ? o->GetComponent<HouseAdvert>() : nullptr;
    }

    // Guards the list of events, since handlers may run on the client's thread while the test
    // reads.
    std::mutex _mutex;
    std::vector<std::string> _events;
};

TEST_F(HouseAdvertTest, AnInterstitialRaisesItsEventsInTheOrderOfARealClient) {
    Set("ads.countdown_s", "2");
    auto ad = Load(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    ad->Show();
    Settle();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->CloseButton(), nullptr) << "no close control during the countdown";
    // This tap is what puts "clicked" into the expected list. It comes during the countdown, so an
    // advert can be clicked before it can be closed.
    Tap({540, 960});  // on the advert's card
    Settle();
    // A quarter of a second past the two-second countdown, so the check does not sit on the exact
    // moment it ends.
    StepSeconds(2.25f);
    ASSERT_NE(Overlay()->CloseButton(), nullptr) << "closing is allowed after the countdown";
    Click(*Overlay()->CloseButton());
    Settle();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"opened", "impression", "paid 1500 USD", "clicked", "closed"}));
    EXPECT_FALSE(ad->CanShowAd()) << "an advert shows once";
}

TEST_F(HouseAdvertTest, AShowThatIsToldToFailRaisesOnlyFailedToOpen) {
    Set("ads.fail.interstitial.show", "1");
    auto ad = Load(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    ad->Show();
    Settle();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"failed"}));
    // The setting was 1 and one failed show has brought it to 0, so a later show would not fail
    // for this reason.
    EXPECT_EQ(Services::Settings().GetInt("ads.fail.interstitial.show"), 0) << "the injected failure is used up";
}

TEST_F(HouseAdvertTest, ARewardedAdvertPaysWhenItsCountdownEndsInUnscaledTime) {
    Set("ads.countdown_s", "1");
    Set("ads.reward_s", "3");
    auto ad = Load(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    std::atomic<int> rewards{0};
    std::atomic<bool> onClientThread{false};
    const auto main = std::this_thread::get_id();
    ad->Show([&](const Reward&) {
        ++rewards;
        onClientThread = std::this_thread::get_id() != main;
    });
    engine.SetTimeScale(0);  // the game paused: the advert's clock still runs
    // The countdown of 1 s has passed by now but the reward time of 3 s has not, so nothing is
    // paid. The next step makes 2 + 1.25 = 3.25 s, and the reward comes once.
    StepSeconds(2);
    EXPECT_EQ(rewards, 0);
    StepSeconds(1.25f);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(onClientThread) << "the reward callback comes on the client's thread";
}

TEST_F(HouseAdvertTest, ADragUnderAnOpenAdvertReachesNothing) {
    SceneObject& canvas = engine.CreateObject("GameCanvas");
    canvas.AddComponent<Canvas>();
    SceneObject& surface = engine.CreateObject("Aim", &canvas);
    surface.AddComponent<RectTransform>().Stretch();
    surface.AddComponent<Image>().color = Color::Clear();
    auto& drag = surface.AddComponent<DragRecorder>();
    // The same surface takes drags and taps, so either kind of input leaking through the advert is
    // noticed.
    auto& tap = surface.AddComponent<Button>();
    int taps = 0;
    tap.AddClickHandler([&] { ++taps; });

    auto ad = Load(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    ad->Show();
    // The advert must be up before the first pointer event, or the surface beneath would rightly
    // receive it.
    Settle();
    // On the card, and beside it at the window's edge.
    for (Vec2 from : {Vec2{300, 400}, Vec2{30, 60}}) {
        // A full gesture with long moves: from (300, 400) it passes (320, 700) and ends at (340,
        // 1300), far enough to count as a drag if it reached the surface. The tap after it tries
        // the button at the same place.
        events.Feed(InputEvent::PointerDown(from));
        events.Feed(InputEvent::PointerMove({from.x + 20, from.y + 300}));
        events.Feed(InputEvent::PointerMove({from.x + 40, from.y + 900}));
        events.Feed(InputEvent::PointerUp({from.x + 40, from.y + 900}));
        Frame();
        Tap(from);
    }
    EXPECT_EQ(drag.events, 0);
    EXPECT_EQ(taps, 0);
    // The advert is made of two separate trees, the overlay and its backdrop, and a hit on either
    // counts. The backdrop is looked up anew at each call and may be missing.
    const auto ofAdvert = [&](const SceneObject& o) {
        const SceneObject* backdrop = engine.Find("HouseAdvertBackdrop");
        return o.IsDescendantOf(Overlay()->Owner()) || (backdrop && o.IsDescendantOf(*backdrop));
    };
    // Three points close to the corners and one in the middle of the 1080 by 1920 window. Each
    // must hit something, and that something must belong to the advert.
    for (Vec2 p : {Vec2{5, 5}, Vec2{1075, 5}, Vec2{5, 1915}, Vec2{540, 960}}) {
        auto hit = events.Raycast(p);
        ASSERT_TRUE(hit.has_value());
        EXPECT_TRUE(ofAdvert(*hit->object)) << "the advert covers the whole window";
    }
    // A landscape window: the card keeps the portrait column, the backdrop
    // still covers the letterbox beside it.
    events.SetScreenSize({1280, 720});
    Frame();
    for (Vec2 p : {Vec2{5, 5}, Vec2{1275, 715}, Vec2{640, 360}}) {
        auto hit = events.Raycast(p);
        ASSERT_TRUE(hit.has_value());
        EXPECT_TRUE(ofAdvert(*hit->object)) << "the letterbox at " << p.x << ", " << p.y;
    }
    // Back to the portrait size, so that the coordinates of the last gesture mean the same as
    // those of the first ones.
    events.SetScreenSize({1080, 1920});
    Frame();

    // Once it is closed the game gets the pointer again.
    ad->Destroy();
    // Lets the removal take effect before new pointer events are fed in.
    Frame();
    events.Feed(InputEvent::PointerDown({300, 400}));
    events.Feed(InputEvent::PointerMove({340, 700}));
    events.Feed(InputEvent::PointerUp({340, 700}));
    Frame();
    // This also gives the zeros above their meaning: the recorder does receive drags when no
    // advert is open.
    EXPECT_GT(drag.events, 0);
}

TEST_F(HouseAdvertTest, ABannerStripAppearsAtTheBottomOnceLoadedAndReportsClicks) {
    auto view = Ads().CreateBannerView("unit/b", AdSize::Banner(), AdPosition::Bottom);
    // Atomic because the banner's events may be raised on another thread than the one that reads
    // the counts.
    std::atomic<int> loaded{0}, clicked{0};
    view->OnBannerAdLoaded.Add([&] { ++loaded; });
    view->OnAdClicked.Add([&] { ++clicked; });
    view->LoadAd({});
    Settle();
    EXPECT_EQ(loaded, 1);
    ASSERT_TRUE(view->IsShowing());
    SceneObject* strip = engine.Find("HouseBanner/Strip");
    ASSERT_NE(strip, nullptr);
    const UiRect r = strip->GetComponent<RectTransform>()->ScreenRect();
    // Screen y grows upwards, so a lower edge of 0 puts the strip on the bottom of the window. Its
    // width is the full 1080.
    EXPECT_FLOAT_EQ(r.min.y, 0);
    EXPECT_FLOAT_EQ(r.max.y, HouseBanner::kHeight);
    EXPECT_FLOAT_EQ(r.Width(), 1080);
    Tap({540, 80});
    Settle();
    EXPECT_EQ(clicked, 1);
    view->Destroy();
    // The banner's objects are looked for only after a frame has passed since Destroy.
    Frame();
    EXPECT_EQ(engine.Find("HouseBanner"), nullptr);
}

TEST_F(HouseAdvertTest, LoadsFailWhenAdvertsAreOffUnfilledOrToldToFail) {
    struct Case {
        const char* name;
        const char* value;
        const char* inError;
    };
    for (const Case& c : {Case{"ads.enabled", "false", "turned off"}, Case{"ads.fill", "0", "No fill"},
                          Case{"ads.fail.interstitial.load", "1", "Injected load failure"}}) {
        // Clears what the last case set. Otherwise adverts turned off in the first case would make
        // the second fail for the wrong reason. The latency has to be set after this, as a reset
        // would drop it.
        Services::Settings().Reset();
        Set("ads.latency_ms", "0");
        Set(c.name, c.value);
        std::shared_ptr<FullScreenAd> ad;
        std::optional<AdError> error;
        Ads().LoadInterstitial("unit/i", {}, [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError> e) {
            ad = std::move(a);
            error = e;
        });
        Ads().WaitIdle();
        EXPECT_EQ(ad, nullptr) << c.name;
        ASSERT_TRUE(error.has_value()) << c.name;
        // Every case yields an error, so the text is what shows that the load failed for the
        // intended cause.
        EXPECT_NE(error->ToString().find(c.inError), std::string::npos) << error->ToString();
    }
    // An injected failure is used once.
    std::shared_ptr<FullScreenAd> ad;
    // There is no reset after the last case, so this load succeeds only if the earlier failure
    // used up its setting.
    Ads().LoadInterstitial("unit/i", {}, [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) { ad = a; });
    Ads().WaitIdle();
    EXPECT_NE(ad, nullptr);
}

}  // namespace
}  // namespace engine
