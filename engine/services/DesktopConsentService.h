#pragma once
// The desktop consent service: the consent form and the privacy options
// are in-window dialogs (ServiceDialog); replies come on the service's own
// thread after "consent.latency_ms". "consent.required" says whether this
// user must be asked, "consent.privacy_options" whether the options must be
// offered, and "consent.fail.*" make an operation report a form error. The
// answer is kept in "consent.json" in the data folder when one is given (so
// a player is asked once, not at every launch), else for the process. A
// form asked to show while another consent form is up waits for that one
// and does not show again.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/services/ConsentService.h"
#include "engine/services/ServiceWorker.h"
#include "engine/services/StoppableService.h"

namespace engine {

class ServiceSettings;

class DesktopConsentService final : public ConsentService,
                                    public StoppableService,
                                    public std::enable_shared_from_this<DesktopConsentService> {
public:
    explicit DesktopConsentService(ServiceSettings& settings, const std::filesystem::path& dataFolder = {});
    ~DesktopConsentService() override;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, FormErrorCallback onDone) override;
    void LoadAndShowConsentFormIfRequired(FormErrorCallback onDone) override;
    bool IsConsentFormAvailable() const override;
    void LoadConsentForm(LoadFormCallback onLoaded) override;
    ConsentStatus GetConsentStatus() const override;
    void ShowPrivacyOptionsForm(FormErrorCallback onDismissed) override;
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override;

    // Shows the consent dialog (any thread; it goes up on the main thread)
    // and replies on the service's thread once it was dismissed.
    void ShowConsentDialog(FormErrorCallback onDismissed);
    // The choice the user made: true for personalised adverts.
    bool PersonalisedAdsAllowed() const;
    void WaitIdle() { _worker.WaitIdle(); }
    void StopService() override { _worker.Stop(); }

private:
    void Reply(FormErrorCallback callback, std::optional<FormError> error);
    std::optional<FormError> Injected(const char* operation, const char* text) const;
    void OpenConsentDialog();  // main thread
    void OpenPrivacyDialog(FormErrorCallback onDismissed);  // main thread
    void Remember(int choice);                                // main thread

    ServiceSettings& _settings;
    std::filesystem::path _dataFolder;
    mutable std::mutex _mutex;
    bool _updated = false;
    bool _obtained = false;
    bool _personalised = false;
    bool _dialogOpen = false;
    std::vector<FormErrorCallback> _waiting;  // replies when the open consent dialog closes
    ServiceWorker _worker{"consent service"};
};

}  // namespace engine
