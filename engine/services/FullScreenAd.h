#pragma once
// A loaded full-screen advert (interstitial, rewarded or app-open), as the
// ad client hands it over. Show and the queries are called on the main
// thread; the events are raised on the ad client's thread, in the order a
// real client raises them: opened, impression, paid, clicked (when the
// player clicks it), closed; or failed to open instead of all of them.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/AdEvent.h"
#include "engine/services/AdTypes.h"

namespace engine {

class FullScreenAd {
public:
    using RewardCallback = std::function<void(const Reward&)>;

    virtual ~FullScreenAd() = default;

    virtual AdFormat Format() const = 0;
    virtual const std::string& UnitId() const = 0;
    // False once shown or destroyed.
    virtual bool CanShowAd() const = 0;
    // Shows the advert. A rewarded advert calls `onReward` (on the client's
    // thread) when the player has earned the reward; other formats ignore it.
    virtual void Show(RewardCallback onReward = {}) = 0;
    // Drops the advert; a shown one is taken off the screen without events.
    virtual void Destroy() = 0;
    virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;

    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<AdError> OnAdFullScreenContentFailed;
};

}  // namespace engine
