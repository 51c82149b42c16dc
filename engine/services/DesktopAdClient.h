#pragma once
// The desktop ad client: house adverts in the game window. Every load
// answers on the client's own thread after "ads.latency_ms", filled or not
// by "ads.enabled", "ads.fill" and the failures injected with
// "ads.fail.<format>.load"; adverts and banners are drawn by HouseAdvert and
// HouseBanner. Settings are read when each operation runs.
#include <memory>

#include "engine/services/AdClient.h"
#include "engine/services/StoppableService.h"

namespace engine {

class DesktopAdContext;
class ServiceSettings;

class DesktopAdClient final : public AdClient, public StoppableService {
public:
    explicit DesktopAdClient(ServiceSettings& settings);
    ~DesktopAdClient() override;

    void Initialize(InitCallback onDone) override;
    void LoadInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) override;
    void LoadAppOpen(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override;

    // Blocks until the client's thread has nothing queued (tests, tools).
    void WaitIdle();
    void StopService() override;

private:
    void Load(AdFormat format, const std::string& unitId, LoadCallback onLoaded);

    std::shared_ptr<DesktopAdContext> _context;
};

}  // namespace engine
