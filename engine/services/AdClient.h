#pragma once
// The platform's ad client as the game sees it. A phone build plugs a real
// network's client in behind this; the desktop one (DesktopAdClient) serves
// house adverts drawn in the game window.
//
// Threads: every call is made on the main thread. Completions and advert
// events arrive on the client's own thread (never inside the call that
// started them), so handlers that touch game state must go through the
// main-thread dispatcher.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/AdTypes.h"
#include "engine/services/BannerView.h"
#include "engine/services/FullScreenAd.h"

namespace engine {

struct AdInitializationStatus {
    bool ready = true;
    std::string description;
};

class AdClient {
public:
    // The advert, or none with an error (none when it came back empty).
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;
    using InitCallback = std::function<void(const AdInitializationStatus&)>;

    virtual ~AdClient() = default;

    virtual void Initialize(InitCallback onDone) = 0;
    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) = 0;
    virtual void LoadAppOpen(const std::string& unitId, const AdRequest& request, LoadCallback onLoaded) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
};

}  // namespace engine
