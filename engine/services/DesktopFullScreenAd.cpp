/*
 * Takes a loaded advert through its single showing. Show decides on the calling thread whether the
 * advert may open, Open puts up the overlay on the main thread, and the overlay's callbacks are
 * turned into events on the context's worker. Three atomic flags tie the threads together: shown
 * never goes back to false, destroyed blocks a pending open, and showing tells Destroy whether
 * there is anything to take down.
 */
#include "engine/services/DesktopFullScreenAd.h"

#include "engine/services/DesktopAdContext.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/MainThreadDispatcher.h"

namespace engine {

DesktopFullScreenAd::DesktopFullScreenAd(std::weak_ptr<DesktopAdContext> context, AdFormat format, std::string unitId,
                                         ResponseInfo response)
    : _context(std::move(context)), _format(format), _unitId(std::move(unitId)), _response(std::move(response)) {}

// Does not test the destroyed flag, so a destroyed advert that still exists can report its failed
// show and its closing.
void DesktopFullScreenAd::Post(std::function<void(DesktopFullScreenAd&)> task) {
    auto context = _context.lock();
    if (!context) return;
    std::weak_ptr<DesktopFullScreenAd> self = weak_from_this();
    context->Post([self, task = std::move(task)] {
        if (auto ad = self.lock()) task(*ad);
    });
}

void DesktopFullScreenAd::Show(RewardCallback onReward) {
    auto context = _context.lock();
    if (!context) return;
    std::optional<AdError> failure;
    // The order decides what is used up. A destroyed or already shown advert leaves the injected
    // failures alone, while an injected failure does use up the advert, because the exchange has
    // already marked it as shown.
    if (_destroyed.load()) failure = AdError{4, "house", "The advert was destroyed"};
    else if (_shown.exchange(true)) failure = AdError{4, "house", "The advert was already shown"};
    else failure = context->ShowOutcome(_format);
    if (failure) {
        Post([failure = *failure](DesktopFullScreenAd& ad) { ad.OnAdFullScreenContentFailed.Raise(failure); });
        return;
    }
    // Set before the open is queued, so a Destroy from another thread during the wait sees it and
    // queues a take-down.
    _showing = true;
    if (MainThreadDispatcher::IsMainThread()) {
        Open(std::move(onReward));
    } else {
        std::weak_ptr<DesktopFullScreenAd> self = weak_from_this();
        MainThreadDispatcher::Enqueue([self, onReward = std::move(onReward)]() mutable {
            if (auto ad = self.lock()) ad->Open(std::move(onReward));
        });
    }
}

void DesktopFullScreenAd::Open(RewardCallback onReward) {
    auto context = _context.lock();
    // Destroy may have run while this call was queued; the overlay must not appear then.
    if (!context || _destroyed.load()) return;
    HouseAdvertPlan plan;
    plan.format = _format;
    plan.unitId = _unitId;
    plan.testMode = context->TestMode();
    plan.closeAfterSeconds = static_cast<float>(context->Settings().GetNumber("ads.countdown_s"));
    plan.rewardAfterSeconds = static_cast<float>(context->Settings().GetNumber("ads.reward_s"));
    HouseAdvert& overlay = HouseAdvert::Open(plan);
    _overlay = overlay;
    const AdValue value = context->PaidValue();
    // The overlay may outlive this advert (it is then dismissed), so its
    // callbacks hold the advert weakly.
    std::weak_ptr<DesktopFullScreenAd> self = weak_from_this();
    overlay.onClicked = [self] {
        if (auto ad = self.lock()) ad->Post([](DesktopFullScreenAd& a) { a.OnAdClicked.Raise(); });
    };
    // The reward is fixed at one "coins". The callback runs on the worker, and only if the advert
    // still exists both when it is earned and when the task runs.
    overlay.onRewardEarned = [self, onReward] {
        auto ad = self.lock();
        if (ad && onReward) ad->Post([onReward](DesktopFullScreenAd&) { onReward(Reward{"coins", 1}); });
    };
    overlay.onClosed = [self] {
        auto ad = self.lock();
        if (!ad) return;
        ad->_showing = false;
        ad->_overlay.Reset();
        ad->Post([](DesktopFullScreenAd& a) { a.OnAdFullScreenContentClosed.Raise(); });
    };
    // A single task raises the three events, so they keep this order.
    Post([value](DesktopFullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Raise();
        ad.OnAdImpressionRecorded.Raise();
        ad.OnAdPaid.Raise(value);
    });
}

// Only the first call acts. On the main thread the overlay goes at once; elsewhere a take-down is
// queued only if a show has begun, since otherwise there is no overlay.
void DesktopFullScreenAd::Destroy() {
    if (_destroyed.exchange(true)) return;
    auto takeDown = [self = weak_from_this()] {
        auto ad = self.lock();
        if (!ad) return;
        if (HouseAdvert* overlay = ad->_overlay.Get()) overlay->Dismiss();
        ad->_overlay.Reset();
        ad->_showing = false;
    };
    if (MainThreadDispatcher::IsMainThread()) takeDown();
    else if (_showing.load()) MainThreadDispatcher::Enqueue(takeDown);
}

}  // namespace engine
