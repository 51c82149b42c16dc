/*
 * Turns a banner load into a strip on the screen and into events for the game. Work crosses two
 * threads: Post runs event tasks on the client's thread, while PutOnScreen and the strip belong to
 * the main thread. Both sides reach the view through weak pointers and check the destroyed flag,
 * so a task that arrives late does nothing.
 */
#include "engine/services/DesktopBannerView.h"

#include "engine/core/SceneObject.h"
#include "engine/services/DesktopAdContext.h"
#include "engine/services/HouseBanner.h"
#include "engine/services/MainThreadDispatcher.h"

namespace engine {

DesktopBannerView::DesktopBannerView(std::weak_ptr<DesktopAdContext> context, std::string unitId, AdSize size,
                                     AdPosition position)
    : _context(std::move(context)), _unitId(std::move(unitId)), _size(size), _position(position) {}

DesktopBannerView::~DesktopBannerView() = default;

void DesktopBannerView::Post(std::function<void(DesktopBannerView&)> task, std::chrono::milliseconds delay) {
    auto context = _context.lock();
    if (!context) return;
    std::weak_ptr<DesktopBannerView> self = weak_from_this();
    context->Post(
        [self, task = std::move(task)] {
            auto view = self.lock();
            if (view && !view->_destroyed.load()) task(*view);
        },
        delay);
}

void DesktopBannerView::LoadAd(const AdRequest&) {
    auto context = _context.lock();
    if (!context || _destroyed.load()) return;
    if (MainThreadDispatcher::IsMainThread()) MainThreadDispatcher::Instance();
    std::weak_ptr<DesktopAdContext> weakContext = context;
    Post(
        [weakContext](DesktopBannerView& view) {
            auto c = weakContext.lock();
            if (!c) return;
            // A failed load raises its event and leaves the earlier strip and response as they
            // were.
            if (std::optional<AdError> error = c->LoadOutcome(AdFormat::Banner)) {
                view.OnBannerAdLoadFailed.Raise(*error);
                return;
            }
            {
                // The response is stored before the loaded event, so a handler can read it; the
                // lock ends first because GetResponseInfo takes the same mutex.
                std::lock_guard lock(view._mutex);
                view._response = c->NextResponse(AdFormat::Banner);
            }
            view.OnBannerAdLoaded.Raise();
            std::weak_ptr<DesktopBannerView> self = view.weak_from_this();
            MainThreadDispatcher::Enqueue([self] {
                if (auto v = self.lock()) v->PutOnScreen();
            });
        },
        context->Latency());
}

void DesktopBannerView::PutOnScreen() {
    auto context = _context.lock();
    if (!context || _destroyed.load()) return;
    if (HouseBanner* old = _strip.Get()) old->Close();
    HouseBanner& strip = HouseBanner::Open(_unitId, _position);
    _strip = strip;
    // Set for a hidden view too; IsShowing combines it with the hidden flag.
    _showing = true;
    if (_hidden.load()) strip.Owner().SetActive(false);
    std::weak_ptr<DesktopBannerView> self = weak_from_this();
    strip.onClicked = [self] {
        if (auto v = self.lock()) v->Post([](DesktopBannerView& view) { view.OnAdClicked.Raise(); });
    };
    // A banner nobody has seen has made no impression: a hidden one records
    // it when it is first shown.
    _impressionDue = true;
    if (!_hidden.load()) RecordImpression();
}

void DesktopBannerView::RecordImpression() {
    auto context = _context.lock();
    if (!context || !_impressionDue) return;
    // Cleared before posting, so hiding and showing the same strip again records nothing more. The
    // next PutOnScreen sets it anew.
    _impressionDue = false;
    const AdValue value = context->PaidValue();
    Post([value](DesktopBannerView& view) {
        view.OnAdImpressionRecorded.Raise();
        view.OnAdPaid.Raise(value);
    });
}

void DesktopBannerView::Destroy() {
    // The exchange lets the first call through and turns later ones away. From here on, posted
    // tasks are dropped and a strip still waiting to go up is not opened.
    if (_destroyed.exchange(true)) return;
    auto takeDown = [self = weak_from_this()] {
        auto view = self.lock();
        if (!view) return;
        if (HouseBanner* strip = view->_strip.Get()) strip->Close();
        view->_strip.Reset();
        view->_showing = false;
    };
    if (MainThreadDispatcher::IsMainThread()) takeDown();
    else MainThreadDispatcher::Enqueue(takeDown);
}

void DesktopBannerView::Hide() {
    _hidden = true;
    // The strip stays open while inactive, so Show can bring it back without a load. With no strip
    // yet, the flag alone is kept and PutOnScreen applies it.
    if (HouseBanner* strip = _strip.Get()) strip->Owner().SetActive(false);
}

void DesktopBannerView::Show() {
    _hidden = false;
    if (HouseBanner* strip = _strip.Get()) {
        strip->Owner().SetActive(true);
        RecordImpression();
    }
}

std::optional<ResponseInfo> DesktopBannerView::GetResponseInfo() const {
    std::lock_guard lock(_mutex);
    return _response;
}

}  // namespace engine
