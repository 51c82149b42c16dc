#pragma once
// A banner view: a strip of the screen that shows banner adverts once one
// has loaded into it. Created by the ad client; LoadAd and Destroy are
// called on the main thread, the events are raised on the client's thread.
#include <optional>
#include <string>

#include "engine/services/AdEvent.h"
#include "engine/services/AdTypes.h"

namespace engine {

class BannerView {
public:
    virtual ~BannerView() = default;

    virtual const std::string& UnitId() const = 0;
    virtual AdSize Size() const = 0;
    virtual AdPosition Position() const = 0;
    // Requests a banner; the view shows it itself once loaded.
    virtual void LoadAd(const AdRequest& request) = 0;
    // Takes the banner off the screen; no events follow.
    virtual void Destroy() = 0;
    // Hides the view and shows it again (main thread); a banner that loads
    // while the view is hidden stays hidden until Show.
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;
    // True while a loaded banner is on the screen and not hidden.
    virtual bool IsShowing() const = 0;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<AdError> OnBannerAdLoadFailed;
    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
};

}  // namespace engine
