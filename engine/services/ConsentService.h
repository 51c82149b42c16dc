#pragma once
// The consent service for personalised advertising. Calls are made on the
// main thread; every reply arrives on the service's own thread, never inside
// the call. The service keeps the consent itself (across launches).
#include <functional>
#include <memory>
#include <optional>

#include "engine/services/ConsentForm.h"
#include "engine/services/ConsentTypes.h"

namespace engine {

class ConsentService {
public:
    using LoadFormCallback = std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>;

    virtual ~ConsentService() = default;

    // Refreshes the consent information (whether a form is needed).
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          FormErrorCallback onDone) = 0;
    // Loads the consent form and shows it when consent is required; replies
    // once it was dismissed (or at once when nothing had to be shown).
    virtual void LoadAndShowConsentFormIfRequired(FormErrorCallback onDone) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual void LoadConsentForm(LoadFormCallback onLoaded) = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    // Shows the privacy-options form; replies when it was dismissed.
    virtual void ShowPrivacyOptionsForm(FormErrorCallback onDismissed) = 0;
    virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
};

}  // namespace engine
