#pragma once
// The single, persistent owner of all advertising: the banner, the
// interstitial every few stage advances, the rewarded advert, the app-open
// advert of the first game-scene load, and the two completion events. The
// banner waits for consent; the offline alert holds every advert back.
//
// Threads: everything the game and the UI call (Instance, the counter, the
// show and load requests) runs on the main thread. The ad client answers on
// its own thread; the handlers that only log, store a loaded advert or load
// again run there, so the advert fields are shared under a lock. The two
// completion events are raised on the main thread only, through the
// main-thread dispatcher, so their subscribers may touch game state.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Ref.h"
#include "engine/services/AdClient.h"

class AdManager final : public engine::Component {
public:
    static constexpr const char* kTypeName = "AdManager";
    static void DescribeFields(engine::ComponentTypeBuilder<AdManager>& t);

    using ADCompleteDelegate = std::function<void()>;

    // A static completion event. Subscribing and unsubscribing are atomic
    // (compare-and-swap of an immutable subscriber list: a new list is built
    // from the one read and put in place only if that one is still current)
    // and allowed on any thread; Raise runs on the main thread: it takes the current
    // subscribers off the event, then calls them in subscription order, so
    // each subscription covers one raise (one made while a raise runs waits
    // for the next).
    class CompleteEvent {
    public:
        // Returns a token for Unsubscribe.
        int Subscribe(ADCompleteDelegate handler);
        void Unsubscribe(int token);
        void Raise();
        size_t Count() const;
        void Clear();

    private:
        struct Entry {
            int token;
            ADCompleteDelegate call;
        };
        using List = std::vector<Entry>;
        using ListPtr = std::shared_ptr<const List>;
        ListPtr Load() const;
        // Puts `desired` in place when `expected` is still the current list.
        bool CompareExchange(const ListPtr& expected, ListPtr desired);
        ListPtr Exchange(ListPtr desired);

        // The list pointer is swapped under a one-word lock taken by an
        // atomic flag (the standard atomic shared pointer is not visible to
        // the thread sanitizer); the lists themselves are never changed.
        mutable std::atomic_flag _swapping;
        ListPtr _subscribers = std::make_shared<const List>();
        std::atomic<int> _nextToken{0};
    };

    // Raised on the main thread when the user has earned a rewarded advert's reward.
    static CompleteEvent OnRewardAdComplete;
    // Raised on the main thread when an interstitial has closed or failed to show.
    static CompleteEvent OnInterstitialAdComplete;

    // The single ad manager: found in the loaded scenes or created on a new
    // scene object "AdManager".
    static AdManager& Instance();
    static bool HasInstance();

    AdManager();

    // Settings and state, in the order the game describes them. The unit
    // identifiers start from the service settings "ads.unit.*"; isTestAD from
    // "ads.test". isTestAD may be read on the client's thread (reloads).
    std::atomic<bool> isTestAD{false};
    bool isNewStart = true;
    int interstitialAdThreshold = 3;
    std::string _interstitialAdTestUnitId, _interstitialAdUnitId;
    std::string _bannerAdTestUnitId, _bannerAdUnitId;
    std::string _rewardedAdTestUnitId, _rewardedAdUnitId;
    std::string _appOpenadTestUnitId, _appOpenadUnitId;

    // The interstitial counter.
    void SetAdCount(int cnt);
    int AdCount() const { return _adCount; }
    void TryShowInterstitialAd(int additionalAdCount);

    void ShowInterstitialAd();
    void ShowRewardedAd();
    void ShowRewardedAdForMoreMoney();
    void ShowRewardedAdForMoreBall();
    void ShowRewardedAdForItem();
    bool IsAppOpenAdLoaded() const;
    void ShowAppOpenAd();

    void LoadBannerAd();
    void CreateBannerView();
    void DestroyBannerView();
    // While the offline alert is up it owns the screen: the banner hides and
    // no full-screen advert is shown (a request meanwhile is dropped). Main
    // thread.
    void SetOfflineAlertShown(bool shown);
    // The alert is up, or comes up this frame: the network is unreachable
    // (the alert's checker may not have run yet in a scene just loaded).
    bool IsHeldOffline() const;
    // The player has answered the consent form, or none is needed: until
    // then no banner is put on the screen. Main thread.
    static bool IsConsentSettled();

    void LoadInterstitialAd();
    void LoadRewardedAd();
    void LoadAppOpenAd();

    // What is held now (any thread).
    bool HasInterstitialAd() const;
    bool HasRewardedAd() const;
    bool HasAppOpenAd() const;
    bool HasBannerView() const { return _bannerView != nullptr; }

    void OnCreate() override;
    void OnFirstFrame() override;
    // Shows or hides the banner as the consent and the offline alert allow.
    void OnFrame() override;
    void OnDestroyed() override;

    // isTestAD through accessors, for scene files.
    bool GetIsTestAD() const { return isTestAD.load(); }
    void SetIsTestAD(bool value) { isTestAD.store(value); }

private:
    using AdPtr = std::shared_ptr<engine::FullScreenAd>;

    const std::string& UnitId(engine::AdFormat format) const;
    // Destroys and clears the held advert of `format`, then asks the client
    // for a new one; the completion stores it and registers the handlers.
    void LoadFullScreen(engine::AdFormat format);
    void OnLoaded(engine::AdFormat format, AdPtr ad, const std::optional<engine::AdError>& error);
    void RegisterEventHandlers(engine::AdFormat format, engine::FullScreenAd& ad);
    void RegisterReloadHandlers(engine::AdFormat format, engine::FullScreenAd& ad);
    void RegisterBannerHandlers(engine::BannerView& view);
    // Hides or shows the banner view when what is allowed has changed.
    void UpdateBannerVisibility();

    AdPtr& Slot(engine::AdFormat format);
    AdPtr Held(engine::AdFormat format) const;
    AdPtr Take(engine::AdFormat format);

    static engine::Ref<AdManager> _instance;

    int _adCount = 0;
    mutable std::mutex _adsMutex;  // guards the three advert fields
    AdPtr _interstitialAd;
    std::shared_ptr<engine::BannerView> _bannerView;  // main thread only
    bool _offlineAlert = false;                       // main thread only
    bool _bannerAllowed = true;                       // what the view was last told
    AdPtr _rewardedAd;
    AdPtr _appOpenAd;
};
