/*
 * Runs the consent flow as a chain of asynchronous requests: OnFirstFrame asks for updated consent
 * information, OnConsentInfoUpdated has the service show a form if one is required and loads a
 * form to keep, and OnConsentFormLoaded stores that form and shows it while consent is still
 * required. An error in the update or the load ends the chain there. ShowPrivacyOptionsForm is a
 * separate entry that ends by refreshing the privacy button. Replies that need the component are
 * queued with a Ref to it, so one that arrives after the component is gone never touches it.
 */
#include "game/services/GDPRScript.h"

#include <functional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/Services.h"

namespace {

// Runs `handle` on the main thread with the component, if it still exists.
void OnMain(engine::Ref<GDPRScript> self, std::function<void(GDPRScript&)> handle) {
    // The Ref is resolved when the queued call runs, not when it is queued, so a component
    // destroyed in between is simply skipped.
    engine::MainThreadDispatcher::Enqueue([self, handle = std::move(handle)] {
        if (GDPRScript* script = self.Get()) handle(*script);
    });
}

// An empty error means success and logs nothing, so callbacks can pass their result straight in.
void LogFormError(const std::optional<engine::FormError>& error) {
    if (error) engine::Log::Error("{0}", error->ToString());
}

}  // namespace

void GDPRScript::DescribeFields(engine::ComponentTypeBuilder<GDPRScript>& t) {
    t.Field("_privacyButton", &GDPRScript::_privacyButton)
        .Method("ShowPrivacyOptionsForm", &GDPRScript::ShowPrivacyOptionsForm);
}

void GDPRScript::OnFirstFrame() {
    engine::MainThreadDispatcher::Instance();  // the replies are run by it
    engine::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    const engine::Ref<GDPRScript> self = this;
    engine::Services::Consent().RequestConsentInfoUpdate(parameters, [self](std::optional<engine::FormError> error) {
        OnMain(self, [error](GDPRScript& s) { s.OnConsentInfoUpdated(error); });
    });
}

void GDPRScript::OnConsentInfoUpdated(const std::optional<engine::FormError>& error) {
    if (error) {
        LogFormError(error);
        return;
    }
    engine::ConsentService& consent = engine::Services::Consent();
    // The error is all there is to report: a form error is logged wherever it lands.
    consent.LoadAndShowConsentFormIfRequired([](std::optional<engine::FormError> formError) { LogFormError(formError); });
    // With no form available there is nothing to load, and _consentForm keeps its present value.
    if (!consent.IsConsentFormAvailable()) return;
    const engine::Ref<GDPRScript> self = this;
    consent.LoadConsentForm([self](std::shared_ptr<engine::ConsentForm> form, std::optional<engine::FormError> loadError) {
        // The form moves into the queued call, which keeps it alive until the main thread handles
        // it.
        OnMain(self, [form = std::move(form), loadError](GDPRScript& s) { s.OnConsentFormLoaded(form, loadError); });
    });
}

void GDPRScript::OnConsentFormLoaded(std::shared_ptr<engine::ConsentForm> form,
                                     const std::optional<engine::FormError>& error) {
    if (error) {
        LogFormError(error);
        return;
    }
    // Stored before the status is tested, so ConsentForm() returns it even when it is not shown. A
    // null form without an error is stored too, but never shown.
    _consentForm = std::move(form);
    if (_consentForm && engine::Services::Consent().GetConsentStatus() == engine::ConsentStatus::Required)
        _consentForm->Show([](std::optional<engine::FormError> showError) { LogFormError(showError); });
}

void GDPRScript::ShowPrivacyOptionsForm() {
    engine::Log::Info("Showing privacy options form.");
    engine::MainThreadDispatcher::Instance();
    const engine::Ref<GDPRScript> self = this;
    engine::Services::Consent().ShowPrivacyOptionsForm([self](std::optional<engine::FormError> error) {
        // The error line must not depend on the component still being there.
        engine::MainThreadDispatcher::Enqueue([self, error] {
            if (GDPRScript* s = self.Get()) s->OnPrivacyOptionsFormDismissed(error);
            else if (error) engine::Log::Error("Error showing privacy options form with error: {0}", error->message);
        });
    });
}

void GDPRScript::OnPrivacyOptionsFormDismissed(const std::optional<engine::FormError>& error) {
    // An error does not return early: the button is refreshed after a failure as well as after a
    // normal dismissal.
    if (error) engine::Log::Error("Error showing privacy options form with error: {0}", error->message);
    if (engine::Button* button = _privacyButton.Get())
        button->interactable = engine::Services::Consent().GetPrivacyOptionsRequirementStatus() ==
                               engine::PrivacyOptionsRequirementStatus::Required;
}
