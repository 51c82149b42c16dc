#pragma once
// A loaded house advert of a full-screen format. Show puts a HouseAdvert
// over the game (on the main thread) and raises the events on the client's
// thread: opened, impression, paid, then clicked for each click and closed
// when the player closes it; a rewarded one calls its reward callback when
// its reward countdown ends. A second show, or an injected failure, raises
// failed to open instead.
#include <atomic>
#include <memory>
#include <mutex>

#include "engine/core/Ref.h"
#include "engine/services/FullScreenAd.h"

namespace engine {

class DesktopAdContext;
class HouseAdvert;

class DesktopFullScreenAd final : public FullScreenAd, public std::enable_shared_from_this<DesktopFullScreenAd> {
public:
    DesktopFullScreenAd(std::weak_ptr<DesktopAdContext> context, AdFormat format, std::string unitId,
                        ResponseInfo response);

    AdFormat Format() const override { return _format; }
    const std::string& UnitId() const override { return _unitId; }
    bool CanShowAd() const override { return !_shown.load() && !_destroyed.load(); }
    void Show(RewardCallback onReward = {}) override;
    void Destroy() override;
    std::optional<ResponseInfo> GetResponseInfo() const override { return _response; }

    bool IsShowing() const { return _showing.load(); }

private:
    void Open(RewardCallback onReward);  // main thread
    void Post(std::function<void(DesktopFullScreenAd&)> task);

    std::weak_ptr<DesktopAdContext> _context;
    AdFormat _format;
    std::string _unitId;
    ResponseInfo _response;
    std::atomic<bool> _shown{false};
    std::atomic<bool> _destroyed{false};
    std::atomic<bool> _showing{false};
    Ref<HouseAdvert> _overlay;  // main thread only
};

}  // namespace engine
