/*
 * Loads, shows and reloads the full-screen adverts, and keeps a banner whose visibility follows
 * the network and the player's consent. Each full-screen format has one slot guarded by _adsMutex:
 * LoadFullScreen empties it, OnLoaded fills it once the event handlers are attached, and the Show
 * methods use what it holds. Closing or failing to open an interstitial or rewarded advert
 * requests the next one. Completion reaches the game through two static one-shot events, raised on
 * the main thread by way of MainThreadDispatcher. The interstitial cadence is a counter that is
 * handed to the game flow after each change made by a show request.
 */
#include "game/core/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/FindOrCreate.h"
#include "engine/core/Log.h"
#include "engine/services/ConsentService.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/Services.h"
#include "game/core/Managers.h"

using engine::AdFormat;
using engine::Log;

// The events are static, so code can subscribe without an AdManager existing, and its subscription
// does not depend on which instance shows the advert.
AdManager::CompleteEvent AdManager::OnRewardAdComplete;
AdManager::CompleteEvent AdManager::OnInterstitialAdComplete;
engine::Ref<AdManager> AdManager::_instance;

namespace {

// The log texts of each full-screen format.
struct FormatTexts {
    // failedToLoad, loaded and failedToOpen are prefixes that get the error or response text
    // appended, which is why they end in a colon and a space. paid is a format pattern with {0}
    // for the value and {1} for the currency code. The others are whole lines.
    const char* loading;
    const char* failedToLoad;
    const char* loaded;
    const char* paid;
    const char* impression;
    const char* clicked;
    const char* opened;
    const char* closed;
    const char* failedToOpen;
};

// The tables are function statics, so the returned reference stays valid for event handlers that
// run long after the caller has returned. A format without a table of its own gets the
// interstitial texts.
const FormatTexts& Texts(AdFormat format) {
    static const FormatTexts interstitial{
        "Loading the interstitial ad.",
        "interstitial ad failed to load an ad with error : ",
        "Interstitial ad loaded with response : ",
        "Interstitial ad paid {0} {1}.",
        "Interstitial ad recorded an impression.",
        "Interstitial ad was clicked.",
        "Interstitial ad full screen content opened.",
        "Interstitial ad full screen content closed.",
        "Interstitial ad failed to open full screen content with error : ",
    };
    static const FormatTexts rewarded{
        "Loading the rewarded ad.",
        "Rewarded ad failed to load an ad with error : ",
        "Rewarded ad loaded with response : ",
        "Rewarded ad paid {0} {1}.",
        "Rewarded ad recorded an impression.",
        "Rewarded ad was clicked.",
        "Rewarded ad full screen content opened.",
        "Rewarded ad full screen content closed.",
        "Rewarded ad failed to open full screen content with error : ",
    };
    static const FormatTexts appOpen{
        "Loading the app open ad.",
        "app open ad failed to load an ad with error : ",
        "App open ad loaded with response : ",
        "App open ad paid {0} {1}.",
        "App open ad recorded an impression.",
        "App open ad was clicked.",
        "App open ad full screen content opened.",
        "App open ad full screen content closed.",
        "App open ad failed to open full screen content with error : ",
    };
    switch (format) {
        case AdFormat::Rewarded: return rewarded;
        case AdFormat::AppOpen: return appOpen;
        default: return interstitial;
    }
}

void Write(engine::LogLevel level, const std::string& text) { Log::Write(level, text); }

std::string PaidText(const char* pattern, const engine::AdValue& value) {
    // The pattern comes from a table at run time, so fmt cannot check it while compiling;
    // fmt::runtime says so. A pattern that asks for an argument beyond {1} would throw when the
    // advert is paid.
    return fmt::format(fmt::runtime(pattern), value.value, value.currencyCode);
}

}  // namespace

// ---- completion events --------------------------------------------------

AdManager::CompleteEvent::ListPtr AdManager::CompleteEvent::Load() const {
    // _swapping is a spin lock around the list pointer alone. Copying the shared pointer under it
    // raises the reference count before another thread can drop the list, so the caller reads its
    // snapshot without any lock. Keep the locked part this short, since waiting threads burn
    // processor time.
    while (_swapping.test_and_set(std::memory_order_acquire)) {
    }
    ListPtr current = _subscribers;
    _swapping.clear(std::memory_order_release);
    return current;
}

bool AdManager::CompleteEvent::CompareExchange(const ListPtr& expected, ListPtr desired) {
    while (_swapping.test_and_set(std::memory_order_acquire)) {
    }
    // Comparing addresses is enough: the caller still holds `expected`, so its memory cannot have
    // been reused for a newer list. A published list is not edited in place; each change makes a
    // new one.
    const bool same = _subscribers == expected;
    if (same) _subscribers.swap(desired);
    _swapping.clear(std::memory_order_release);
    return same;  // `desired` (now the old list, or the refused one) goes outside the lock
}

AdManager::CompleteEvent::ListPtr AdManager::CompleteEvent::Exchange(ListPtr desired) {
    while (_swapping.test_and_set(std::memory_order_acquire)) {
    }
    // After the swap `desired` holds the former list, which the caller receives and releases
    // outside the lock.
    _subscribers.swap(desired);
    _swapping.clear(std::memory_order_release);
    return desired;
}

int AdManager::CompleteEvent::Subscribe(ADCompleteDelegate handler) {
    // Drawn once, before the loop, so a retry keeps the same token.
    const int token = ++_nextToken;
    for (;;) {
        ListPtr current = Load();
        // Copy, extend, publish. If another thread published a list after Load, CompareExchange
        // refuses and the loop starts again from that newer list. With A and B adding at once to
        // an empty list, one swap wins, the loser copies the one-entry list and the result holds
        // both.
        auto next = std::make_shared<List>(*current);
        next->push_back({token, handler});
        if (CompareExchange(current, std::move(next))) return token;
    }
}

void AdManager::CompleteEvent::Unsubscribe(int token) {
    for (;;) {
        ListPtr current = Load();
        auto next = std::make_shared<List>(*current);
        std::erase_if(*next, [token](const Entry& e) { return e.token == token; });
        // An unknown token, or one whose handler Raise has already taken, removes nothing, so
        // there is no new list to publish.
        if (next->size() == current->size()) return;
        if (CompareExchange(current, std::move(next))) return;
    }
}

void AdManager::CompleteEvent::Raise() {
    // The whole list is taken before the first call, so a subscription is good for one Raise and
    // two threads raising together cannot both call the same handler. A handler that subscribes
    // again lands in the new list and waits for the next Raise. Unsubscribing during a Raise no
    // longer stops a handler already taken.
    const ListPtr taken = Exchange(std::make_shared<const List>());
    for (const Entry& e : *taken)
        if (e.call) e.call();
}

// A snapshot: other threads may change the list before the caller uses the number.
size_t AdManager::CompleteEvent::Count() const { return Load()->size(); }

// Drops the subscribers without calling them.
void AdManager::CompleteEvent::Clear() { Exchange(std::make_shared<const List>()); }

// ---- the single instance ------------------------------------------------

void AdManager::DescribeFields(engine::ComponentTypeBuilder<AdManager>& t) {
    // isTestAD goes through accessors because the member behind it is atomic; the others are bound
    // directly.
    t.Property("isTestAD", &AdManager::GetIsTestAD, &AdManager::SetIsTestAD)
        .Field("isNewStart", &AdManager::isNewStart)
        .Field("interstitialAdThreshold", &AdManager::interstitialAdThreshold)
        .Field("_interstitialAdTestUnitId", &AdManager::_interstitialAdTestUnitId)
        .Field("_interstitialAdUnitId", &AdManager::_interstitialAdUnitId)
        .Field("_bannerAdTestUnitId", &AdManager::_bannerAdTestUnitId)
        .Field("_bannerAdUnitId", &AdManager::_bannerAdUnitId)
        .Field("_rewardedAdTestUnitId", &AdManager::_rewardedAdTestUnitId)
        .Field("_rewardedAdUnitId", &AdManager::_rewardedAdUnitId)
        .Field("_appOpenadTestUnitId", &AdManager::_appOpenadTestUnitId)
        .Field("_appOpenadUnitId", &AdManager::_appOpenadUnitId);
}

AdManager::AdManager() {
    // The service settings supply the starting values. Fields named in DescribeFields can only be
    // set on a constructed object, so authored values replace these.
    const engine::ServiceSettings& s = engine::Services::Settings();
    isTestAD = s.GetBool("ads.test");
    _interstitialAdTestUnitId = s.GetString("ads.unit.interstitial.test");
    _interstitialAdUnitId = s.GetString("ads.unit.interstitial");
    _bannerAdTestUnitId = s.GetString("ads.unit.banner.test");
    _bannerAdUnitId = s.GetString("ads.unit.banner");
    _rewardedAdTestUnitId = s.GetString("ads.unit.rewarded.test");
    _rewardedAdUnitId = s.GetString("ads.unit.rewarded");
    _appOpenadTestUnitId = s.GetString("ads.unit.app_open.test");
    _appOpenadUnitId = s.GetString("ads.unit.app_open");
}

AdManager& AdManager::Instance() {
    // The stored reference is used when there is one; otherwise an object is created to carry the
    // component. Use HasInstance to ask without creating.
    return *engine::FindOrCreate(_instance, [] {
        return &engine::Engine::Get().CreateObject("AdManager").AddComponent<AdManager>();
    });
}

bool AdManager::HasInstance() { return _instance.Get() != nullptr; }

void AdManager::OnCreate() {
    // A second AdManager, for example one authored in a scene loaded later, removes its own object
    // and leaves the registered one in place.
    if (AdManager* registered = _instance.Get(); registered && registered != this) {
        Owner().Destroy();
        return;
    }
    _instance = this;
    Owner().SurviveSceneLoads();
}

void AdManager::OnDestroyed() {
    // The check matters for such a duplicate: its destruction must not clear the reference to the
    // manager that stays.
    if (_instance.Get() == this) _instance.Reset();
}

void AdManager::OnFirstFrame() {
    // Fetched ahead of the first request, since advert events hand their work to the dispatcher.
    engine::MainThreadDispatcher::Instance();
    // The loads below follow at once and do not wait for the initialisation callback, which does
    // nothing.
    engine::Services::Ads().Initialize([](const engine::AdInitializationStatus&) {});
    LoadAppOpenAd();
    LoadInterstitialAd();
    LoadRewardedAd();
}

// ---- advert fields ------------------------------------------------------

AdManager::AdPtr& AdManager::Slot(AdFormat format) {
    // Call with _adsMutex held, and only for the three full-screen formats: Banner would fall
    // through to the interstitial slot.
    switch (format) {
        case AdFormat::Rewarded: return _rewardedAd;
        case AdFormat::AppOpen: return _appOpenAd;
        default: return _interstitialAd;
    }
}

AdManager::AdPtr AdManager::Held(AdFormat format) const {
    std::lock_guard lock(_adsMutex);
    // The cast only reaches the non-const Slot; the slot is copied, not changed. Returning a copy
    // lets callers show the advert after the lock is released.
    return const_cast<AdManager*>(this)->Slot(format);
}

AdManager::AdPtr AdManager::Take(AdFormat format) {
    std::lock_guard lock(_adsMutex);
    // Reading and emptying happen under one lock, so two loads of the same format cannot both
    // receive the old advert and destroy it twice.
    return std::exchange(Slot(format), nullptr);
}

bool AdManager::HasInterstitialAd() const { return Held(AdFormat::Interstitial) != nullptr; }
bool AdManager::HasRewardedAd() const { return Held(AdFormat::Rewarded) != nullptr; }
bool AdManager::HasAppOpenAd() const { return Held(AdFormat::AppOpen) != nullptr; }

const std::string& AdManager::UnitId(AdFormat format) const {
    // Read at each call, so a change of test mode takes effect with the next load or banner view,
    // not on adverts already held.
    const bool test = isTestAD.load();
    switch (format) {
        case AdFormat::Rewarded: return test ? _rewardedAdTestUnitId : _rewardedAdUnitId;
        case AdFormat::AppOpen: return test ? _appOpenadTestUnitId : _appOpenadUnitId;
        case AdFormat::Banner: return test ? _bannerAdTestUnitId : _bannerAdUnitId;
        default: return test ? _interstitialAdTestUnitId : _interstitialAdUnitId;
    }
}

// ---- loading ------------------------------------------------------------

void AdManager::LoadInterstitialAd() { LoadFullScreen(AdFormat::Interstitial); }
void AdManager::LoadRewardedAd() { LoadFullScreen(AdFormat::Rewarded); }
void AdManager::LoadAppOpenAd() { LoadFullScreen(AdFormat::AppOpen); }

void AdManager::LoadFullScreen(AdFormat format) {
    // The slot stays empty from here until OnLoaded succeeds, so the Has methods answer false
    // meanwhile. Destroy runs after Take has released the mutex.
    if (AdPtr old = Take(format)) old->Destroy();
    Log::Info("{0}", Texts(format).loading);
    const engine::AdRequest request;
    // The format travels with the callback, so one OnLoaded serves all three requests and fills
    // the matching slot.
    auto onLoaded = [this, format](AdPtr ad, std::optional<engine::AdError> error) { OnLoaded(format, std::move(ad), error); };
    engine::AdClient& client = engine::Services::Ads();
    const std::string unit = UnitId(format);
    switch (format) {
        case AdFormat::Rewarded: client.LoadRewarded(unit, request, onLoaded); break;
        case AdFormat::AppOpen: client.LoadAppOpen(unit, request, onLoaded); break;
        default: client.LoadInterstitial(unit, request, onLoaded); break;
    }
}

void AdManager::OnLoaded(AdFormat format, AdPtr ad, const std::optional<engine::AdError>& error) {
    const FormatTexts& texts = Texts(format);
    // An error counts as a failure even when an advert comes with it. The slot then stays empty
    // until that format is requested again.
    if (!ad || error) {
        Write(engine::LogLevel::Error, std::string(texts.failedToLoad) + (error ? error->ToString() : std::string()));
        return;
    }
    const std::optional<engine::ResponseInfo> info = ad->GetResponseInfo();
    Log::Info("{0}{1}", texts.loaded, info ? info->ToString() : std::string());
    // The handlers go on before the advert is stored: the main thread may
    // show it as soon as it is in its field, and its events must find them.
    RegisterEventHandlers(format, *ad);
    // RegisterReloadHandlers treats whatever is not an interstitial as rewarded, so an app open
    // advert passed to it would request a rewarded one on closing.
    if (format != AdFormat::AppOpen) RegisterReloadHandlers(format, *ad);
    std::lock_guard lock(_adsMutex);
    Slot(format) = std::move(ad);
}

void AdManager::RegisterEventHandlers(AdFormat format, engine::FullScreenAd& ad) {
    // Refers to a static table, so the handlers below may keep the reference after this method
    // ends.
    const FormatTexts& texts = Texts(format);
    ad.OnAdPaid.Add([&texts](const engine::AdValue& v) { Write(engine::LogLevel::Info, PaidText(texts.paid, v)); });
    ad.OnAdImpressionRecorded.Add([&texts] { Write(engine::LogLevel::Info, texts.impression); });
    ad.OnAdClicked.Add([&texts] { Write(engine::LogLevel::Info, texts.clicked); });
    ad.OnAdFullScreenContentOpened.Add([&texts] { Write(engine::LogLevel::Info, texts.opened); });
    // An interstitial completes when it closes and also when it fails to open, so a game flow
    // waiting on the event goes on either way. A rewarded advert completes in ShowRewardedAd
    // instead, on the reward itself.
    if (format == AdFormat::Interstitial) {
        ad.OnAdFullScreenContentClosed.Add([] {
            engine::MainThreadDispatcher::Enqueue([] {
                OnInterstitialAdComplete.Raise();
                Log::Info("Interstitial ad full screen content closed.");
            });
        });
        ad.OnAdFullScreenContentFailed.Add([](const engine::AdError& e) {
            // The error is turned into text now because the queued work runs after this handler,
            // when the reference `e` may no longer be valid.
            engine::MainThreadDispatcher::Enqueue([text = e.ToString()] {
                OnInterstitialAdComplete.Raise();
                Log::Error("Interstitial ad failed to open full screen content with error : {0}", text);
            });
        });
    } else {
        ad.OnAdFullScreenContentClosed.Add([&texts] { Write(engine::LogLevel::Info, texts.closed); });
        ad.OnAdFullScreenContentFailed.Add([&texts](const engine::AdError& e) {
            Write(engine::LogLevel::Error, std::string(texts.failedToOpen) + e.ToString());
        });
    }
}

void AdManager::RegisterReloadHandlers(AdFormat format, engine::FullScreenAd& ad) {
    const bool interstitial = format == AdFormat::Interstitial;
    // Requests the successor as soon as the advert is over. LoadFullScreen also takes the used
    // advert out of its slot and destroys it.
    ad.OnAdFullScreenContentClosed.Add([this, interstitial] {
        if (interstitial) {
            Log::Info("Interstitial Ad full screen content closed.");
            LoadInterstitialAd();
        } else {
            Log::Info("Rewarded Ad full screen content closed.");
            LoadRewardedAd();
        }
    });
    ad.OnAdFullScreenContentFailed.Add([this, interstitial](const engine::AdError& e) {
        if (interstitial) {
            Log::Error("Interstitial ad failed to open full screen content with error : {0}", e.ToString());
            LoadInterstitialAd();
        } else {
            Log::Error("Rewarded ad failed to open full screen content with error : {0}", e.ToString());
            LoadRewardedAd();
        }
    });
}

// ---- showing ------------------------------------------------------------

void AdManager::ShowInterstitialAd() {
    // Nothing is drawn over the offline alert; the cadence goes on as when
    // no advert is loaded.
    if (IsHeldOffline()) return;
    // Held, not Take: the advert stays in its slot while it shows, and the reload handlers replace
    // it afterwards.
    AdPtr ad = Held(AdFormat::Interstitial);
    if (!ad || !ad->CanShowAd()) {
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    Log::Info("Showing interstitial ad.");
    ad->Show();
}

void AdManager::ShowAppOpenAd() {
    if (IsHeldOffline()) return;
    AdPtr ad = Held(AdFormat::AppOpen);
    if (!ad || !ad->CanShowAd()) {
        Log::Error("App open ad is not ready yet.");
        return;
    }
    Log::Info("Showing app open ad.");
    ad->Show();
}

bool AdManager::IsAppOpenAdLoaded() const {
    AdPtr ad = Held(AdFormat::AppOpen);
    // Stricter than HasAppOpenAd: an advert may be held and yet no longer be showable.
    return ad && ad->CanShowAd();
}

void AdManager::ShowRewardedAd() {
    if (IsHeldOffline()) return;
    AdPtr ad = Held(AdFormat::Rewarded);
    if (!ad || !ad->CanShowAd()) return;
    // Completion hangs on the reward callback, so closing the advert does not by itself raise the
    // event. The event is queued so that its subscribers run on the main thread.
    ad->Show([](const engine::Reward&) {
        engine::MainThreadDispatcher::Enqueue([] {
            Log::Info("Reward to user");
            OnRewardAdComplete.Raise();
        });
    });
}

void AdManager::ShowRewardedAdForMoreMoney() {
    // Restarts the interstitial cadence, whether or not a rewarded advert can be shown now.
    _adCount = 0;
    ShowRewardedAd();
    Managers::Game().SetAdCount(_adCount);
}

// What the player gains is decided by the handler subscribed to OnRewardAdComplete, not by the
// method called.
void AdManager::ShowRewardedAdForMoreBall() { ShowRewardedAd(); }
void AdManager::ShowRewardedAdForItem() { ShowRewardedAd(); }

// ---- the interstitial cadence -------------------------------------------

void AdManager::SetAdCount(int cnt) { _adCount = cnt; }

void AdManager::TryShowInterstitialAd(int additionalAdCount) {
    _adCount += additionalAdCount;
    // With a threshold of 3 and a count of 2, adding 1 asks for an advert and leaves 0. Adding 5
    // gives 7 and also leaves 0, as the excess is not carried over. The count restarts even if
    // ShowInterstitialAd had nothing to show.
    if (_adCount >= interstitialAdThreshold) {
        ShowInterstitialAd();
        _adCount = 0;
    }
    // Passed on in both cases, so the game flow's count matches the one kept here.
    Managers::Game().SetAdCount(_adCount);
}

// ---- the banner ---------------------------------------------------------

void AdManager::CreateBannerView() {
    Log::Info("Creating banner view");
    if (_bannerView) DestroyBannerView();
    _bannerView = engine::Services::Ads().CreateBannerView(UnitId(AdFormat::Banner), engine::AdSize::Banner(),
                                                           engine::AdPosition::Bottom);
    RegisterBannerHandlers(*_bannerView);
    // Records the state the view is left in. UpdateBannerVisibility acts only when the answer
    // differs from _bannerAllowed, so the flag and the view must agree from the start.
    _bannerAllowed = !IsHeldOffline() && IsConsentSettled();
    if (!_bannerAllowed) _bannerView->Hide();
}

void AdManager::DestroyBannerView() {
    if (!_bannerView) return;
    Log::Info("Destroying banner view.");
    _bannerView->Destroy();
    // An empty _bannerView is how the other banner methods know there is none; the next
    // LoadBannerAd then creates one.
    _bannerView.reset();
}

void AdManager::SetOfflineAlertShown(bool shown) {
    _offlineAlert = shown;
    // Applied at once, so the banner does not stay beside the alert until the next frame.
    UpdateBannerVisibility();
}

// No advert before, or beside, a consent form the player has not answered.
// An update that failed leaves it unsettled, and the banner stays off.
bool AdManager::IsConsentSettled() {
    const engine::ConsentStatus consent = engine::Services::Consent().GetConsentStatus();
    // Every other status counts as unsettled.
    return consent == engine::ConsentStatus::Obtained || consent == engine::ConsentStatus::NotRequired;
}

bool AdManager::IsHeldOffline() const {
    // Either reason is enough: while the alert is up adverts stay held even if the network has
    // come back.
    return _offlineAlert || engine::Services::Network().InternetReachability() == engine::Reachability::NotReachable;
}

// Polled, because nothing here is notified when reachability or consent changes.
void AdManager::OnFrame() { UpdateBannerVisibility(); }

// The view still loads while held, so the requests and their log keep their
// order; only its showing waits.
void AdManager::UpdateBannerVisibility() {
    if (!_bannerView) return;
    const bool allowed = !IsHeldOffline() && IsConsentSettled();
    // Show and Hide are called only on a change, not on every frame.
    if (allowed == _bannerAllowed) return;
    _bannerAllowed = allowed;
    if (allowed) _bannerView->Show();
    else _bannerView->Hide();
}

void AdManager::LoadBannerAd() {
    // An existing view is reused and simply loads again. A new one has its handlers attached
    // before LoadAd, so they are in place for the load result.
    if (!_bannerView) CreateBannerView();
    const engine::AdRequest request;
    Log::Info("Loading banner ad.");
    _bannerView->LoadAd(request);
}

void AdManager::RegisterBannerHandlers(engine::BannerView& view) {
    // The view raises its events only while it is alive, so its own handlers
    // may read it through a plain pointer.
    engine::BannerView* raw = &view;
    view.OnBannerAdLoaded.Add([raw] {
        const auto info = raw->GetResponseInfo();
        // Response details are optional; without them the line ends after the colon.
        Log::Info("Banner view loaded an ad with response : {0}", info ? info->ToString() : std::string());
    });
    view.OnBannerAdLoadFailed.Add([](const engine::AdError& e) {
        Log::Error("Banner view failed to load an ad with error : {0}", e.ToString());
    });
    // Uses the same placeholders as the full-screen paid texts.
    view.OnAdPaid.Add([](const engine::AdValue& v) { Write(engine::LogLevel::Info, PaidText("Banner view paid {0} {1}.", v)); });
    view.OnAdImpressionRecorded.Add([] { Log::Info("Banner view recorded an impression."); });
    view.OnAdClicked.Add([] { Log::Info("Banner view was clicked."); });
    view.OnAdFullScreenContentOpened.Add([] { Log::Info("Banner view full screen content opened."); });
    view.OnAdFullScreenContentClosed.Add([] { Log::Info("Banner view full screen content closed."); });
}
