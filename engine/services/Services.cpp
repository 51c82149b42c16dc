/*
 * Holds one slot per service in a single registry, with the settings they are made from. Getters
 * go through Obtain, which fills an empty slot with the desktop implementation; setters go through
 * Install, which swaps the slot and releases the old service. Both touch slots under the
 * registry's mutex, but threads are joined outside it. Reset stops services first, then empties
 * the slots, the main thread's queue and the settings.
 */
#include "engine/services/Services.h"

#include <mutex>
#include <vector>

#include "engine/services/DesktopAdClient.h"
#include "engine/services/DesktopAppServicesClient.h"
#include "engine/services/DesktopApplicationInfo.h"
#include "engine/services/DesktopConsentService.h"
#include "engine/services/DesktopNetwork.h"
#include "engine/services/DesktopReviewService.h"
#include "engine/services/DesktopUrlOpener.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/StoppableService.h"

namespace engine {

namespace {

struct Registry {
    std::mutex mutex;
    // Declared before the slots, so at exit it is destroyed after the services made from it.
    ServiceSettings settings;
    std::shared_ptr<AdClient> ads;
    std::shared_ptr<ConsentService> consent;
    std::shared_ptr<ReviewService> review;
    std::shared_ptr<NetworkReachability> network;
    std::shared_ptr<UrlOpener> urls;
    std::shared_ptr<ApplicationInfo> application;
    std::shared_ptr<AppServicesClient> appServices;
};

Registry& Get() {
    static Registry r;
    return r;
}

// Creation happens under the lock, so two threads asking at once get the same service. The mutex
// isn't recursive: a service's constructor must not call another getter here, though Settings()
// takes no lock. The reference returned doesn't keep the service alive, so don't hold it across a
// setter or Reset().
template <typename T, typename Make>
T& Obtain(std::shared_ptr<T>& slot, Make make) {
    Registry& r = Get();
    std::lock_guard lock(r.mutex);
    if (!slot) slot = make(r.settings);
    return *slot;
}

// A null `value` empties the slot, and the next getter call makes a fresh desktop service: after
// SetAds(nullptr), Ads() builds a new DesktopAdClient.
template <typename T>
void Install(std::shared_ptr<T>& slot, std::shared_ptr<T> value) {
    std::shared_ptr<T> old;
    {
        std::lock_guard lock(Get().mutex);
        old = std::exchange(slot, std::move(value));
    }
    // `old` goes here, outside the lock: its threads are joined.
}

}  // namespace

ServiceSettings& Services::Settings() { return Get().settings; }

AdClient& Services::Ads() {
    return Obtain(Get().ads, [](ServiceSettings& s) { return std::make_shared<DesktopAdClient>(s); });
}
ConsentService& Services::Consent() {
    return Obtain(Get().consent, [](ServiceSettings& s) { return std::make_shared<DesktopConsentService>(s); });
}
ReviewService& Services::Review() {
    return Obtain(Get().review, [](ServiceSettings& s) { return std::make_shared<DesktopReviewService>(s); });
}
NetworkReachability& Services::Network() {
    return Obtain(Get().network, [](ServiceSettings& s) { return std::make_shared<DesktopNetwork>(s); });
}
UrlOpener& Services::Urls() {
    return Obtain(Get().urls, [](ServiceSettings& s) { return std::make_shared<DesktopUrlOpener>(s); });
}
ApplicationInfo& Services::Application() {
    return Obtain(Get().application, [](ServiceSettings& s) { return std::make_shared<DesktopApplicationInfo>(s); });
}
AppServicesClient& Services::AppServices() {
    return Obtain(Get().appServices, [](ServiceSettings& s) { return std::make_shared<DesktopAppServicesClient>(s); });
}

void Services::SetAds(std::shared_ptr<AdClient> client) { Install(Get().ads, std::move(client)); }
void Services::SetConsent(std::shared_ptr<ConsentService> service) { Install(Get().consent, std::move(service)); }
void Services::SetReview(std::shared_ptr<ReviewService> service) { Install(Get().review, std::move(service)); }
void Services::SetNetwork(std::shared_ptr<NetworkReachability> network) { Install(Get().network, std::move(network)); }
void Services::SetUrls(std::shared_ptr<UrlOpener> opener) { Install(Get().urls, std::move(opener)); }
void Services::SetApplication(std::shared_ptr<ApplicationInfo> info) { Install(Get().application, std::move(info)); }
void Services::SetAppServices(std::shared_ptr<AppServicesClient> client) { Install(Get().appServices, std::move(client)); }

void Services::InstallDesktop(const std::filesystem::path& dataFolder) {
    ServiceSettings& s = Settings();
    SetAds(std::make_shared<DesktopAdClient>(s));
    // The only one given the data folder; a consent service made on demand by Consent() gets none.
    SetConsent(std::make_shared<DesktopConsentService>(s, dataFolder));
    SetReview(std::make_shared<DesktopReviewService>(s));
    SetNetwork(std::make_shared<DesktopNetwork>(s));
    SetUrls(std::make_shared<DesktopUrlOpener>(s));
    SetApplication(std::make_shared<DesktopApplicationInfo>(s));
    SetAppServices(std::make_shared<DesktopAppServicesClient>(s));
}

void Services::Reset() {
    // Stop first, with every service still in place: a reply running on a
    // service's thread may ask for another service.
    std::vector<StoppableService*> stoppable;
    // Shares ownership, so the raw pointers in `stoppable` stay valid even if another thread
    // replaces a slot meanwhile. It also puts off the destruction of these services until Reset
    // returns, past the setters below.
    std::vector<std::shared_ptr<void>> keep;
    {
        Registry& r = Get();
        std::lock_guard lock(r.mutex);
        auto note = [&](auto& slot) {
            // An empty slot casts to null and is passed over, as is a service that doesn't
            // implement StoppableService.
            if (auto* s = dynamic_cast<StoppableService*>(slot.get())) {
                stoppable.push_back(s);
                keep.push_back(slot);
            }
        };
        note(r.ads);
        note(r.consent);
        note(r.review);
        note(r.network);
        note(r.urls);
        note(r.application);
        note(r.appServices);
    }
    // Runs without the mutex: a reply still running may call a getter, which needs it, and
    // stopping waits for that reply.
    for (StoppableService* s : stoppable) s->StopService();
    SetAds(nullptr);
    SetConsent(nullptr);
    SetReview(nullptr);
    SetNetwork(nullptr);
    SetUrls(nullptr);
    SetApplication(nullptr);
    SetAppServices(nullptr);
    // Comes after the stops, since a service thread still running could queue more work behind it.
    MainThreadDispatcher::DiscardPending();
    Settings().Reset();
}

}  // namespace engine
