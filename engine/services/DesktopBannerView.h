#pragma once
// A house banner view. LoadAd answers on the client's thread after the
// load latency (loaded or failed to load); a loaded banner is put on the
// screen as the HouseBanner strip in a later frame, then its impression and
// paid events follow (for a hidden view, once it is shown). A later load
// replaces the banner on the strip.
#include <atomic>
#include <memory>
#include <mutex>

#include "engine/core/Ref.h"
#include "engine/services/BannerView.h"

namespace engine {

class DesktopAdContext;
class HouseBanner;

class DesktopBannerView final : public BannerView, public std::enable_shared_from_this<DesktopBannerView> {
public:
    DesktopBannerView(std::weak_ptr<DesktopAdContext> context, std::string unitId, AdSize size, AdPosition position);
    ~DesktopBannerView() override;

    const std::string& UnitId() const override { return _unitId; }
    AdSize Size() const override { return _size; }
    AdPosition Position() const override { return _position; }
    void LoadAd(const AdRequest& request) override;
    void Destroy() override;
    void Hide() override;
    void Show() override;
    std::optional<ResponseInfo> GetResponseInfo() const override;
    bool IsShowing() const override { return _showing.load() && !_hidden.load(); }

private:
    void PutOnScreen();       // main thread
    void RecordImpression();  // main thread; once per banner put on the screen
    void Post(std::function<void(DesktopBannerView&)> task, std::chrono::milliseconds delay = {});

    std::weak_ptr<DesktopAdContext> _context;
    std::string _unitId;
    AdSize _size;
    AdPosition _position;
    mutable std::mutex _mutex;
    std::optional<ResponseInfo> _response;
    std::atomic<bool> _destroyed{false};
    std::atomic<bool> _showing{false};
    std::atomic<bool> _hidden{false};
    Ref<HouseBanner> _strip;      // main thread only
    bool _impressionDue = false;  // main thread only
};

}  // namespace engine
