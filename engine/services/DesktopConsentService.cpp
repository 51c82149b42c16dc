/*
 * Decides whether the player must be asked for consent, asks in a dialog and remembers the answer.
 * A successful RequestConsentInfoUpdate has to come first: until then both statuses read Unknown
 * and no form is available. Dialogs open on the main thread, their answer goes through Remember,
 * and callbacks are then queued on the worker by Reply. The flags and the list of waiting
 * callbacks are shared between threads under one mutex.
 */
#include "engine/services/DesktopConsentService.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/StoreFile.h"

#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/ServiceDialog.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

namespace {

// Holds the service weakly, so a form the game keeps does not prolong the service's life. Show on
// a form that outlived it does nothing, and its callback is not called.
class DesktopConsentForm final : public ConsentForm {
public:
    explicit DesktopConsentForm(std::weak_ptr<DesktopConsentService> service) : _service(std::move(service)) {}
    void Show(FormErrorCallback onDismissed) override {
        if (auto s = _service.lock()) s->ShowConsentDialog(std::move(onDismissed));
    }

private:
    std::weak_ptr<DesktopConsentService> _service;
};

// On the main thread the action runs before this returns, so callers must not hold the service's
// mutex here.
void OnMainThread(std::function<void()> action) {
    if (MainThreadDispatcher::IsMainThread()) action();
    else MainThreadDispatcher::Enqueue(std::move(action));
}

}  // namespace

std::string FormError::ToString() const { return fmt::format("FormError {0}: {1}", errorCode, message); }

constexpr const char* kConsentFile = "consent.json";

DesktopConsentService::DesktopConsentService(ServiceSettings& settings, const std::filesystem::path& dataFolder)
    : _settings(settings), _dataFolder(dataFolder) {
    if (_dataFolder.empty()) return;
    StoreFile file(_dataFolder, kConsentFile);
    // A record that is not a consent answer is set aside and the user asked again.
    file.Load([this](const nlohmann::json& j) -> std::string {
        // Each member is looked at for its type before it is read: a record of
        // another shape must not stop the program at every launch.
        const auto obtained = j.find("obtained"), personalised = j.find("personalised");
        // The returned text rejects the record; an empty one accepts it. A refusal is an answer
        // too: obtained true with personalised false is accepted, while obtained false is
        // rejected.
        if (!j.is_object() || obtained == j.end() || !obtained->is_boolean() || !obtained->get<bool>() ||
            personalised == j.end() || !personalised->is_boolean())
            return "not a consent record; the user will be asked again";
        _obtained = true;
        _personalised = personalised->get<bool>();
        return {};
    });
}

// The choice is the index of the button pressed, so both dialogs must list the personalised option
// first. Choice 0 stores personalised true and choice 1 stores false; either one counts as consent
// obtained.
void DesktopConsentService::Remember(int choice) {
    {
        std::lock_guard lock(_mutex);
        _obtained = true;
        _personalised = choice == 0;
    }
    if (_dataFolder.empty()) return;
    StoreFile file(_dataFolder, kConsentFile);
    file.Write(nlohmann::json{{"obtained", true}, {"personalised", choice == 0}});
}

DesktopConsentService::~DesktopConsentService() { _worker.Stop(); }

// An empty callback is dropped here, so callers may pass none. The latency is read when the reply
// is queued.
void DesktopConsentService::Reply(FormErrorCallback callback, std::optional<FormError> error) {
    if (!callback) return;
    _worker.Post([callback = std::move(callback), error = std::move(error)] { callback(error); },
                 std::chrono::milliseconds(_settings.GetInt("consent.latency_ms")));
}

// For the operation "show" this reads "consent.fail.show" and, when that is true, gives error code
// 1 with the setting's name in brackets after the text.
std::optional<FormError> DesktopConsentService::Injected(const char* operation, const char* text) const {
    if (!_settings.GetBool(fmt::format("consent.fail.{}", operation))) return std::nullopt;
    return FormError{1, fmt::format("{0} (consent.fail.{1})", text, operation)};
}

void DesktopConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters&, FormErrorCallback onDone) {
    if (MainThreadDispatcher::IsMainThread()) MainThreadDispatcher::Instance();
    std::optional<FormError> error = Injected("update", "The consent information could not be updated");
    if (!error) {
        // The update counts from this moment, before the delayed reply arrives. A failed update
        // does not undo an earlier successful one.
        std::lock_guard lock(_mutex);
        _updated = true;
    }
    Reply(std::move(onDone), std::move(error));
}

ConsentStatus DesktopConsentService::GetConsentStatus() const {
    std::lock_guard lock(_mutex);
    // The order matters: an answer loaded from the file still reads Unknown until the update, and
    // after it Obtained wins over "consent.required".
    if (!_updated) return ConsentStatus::Unknown;
    if (_obtained) return ConsentStatus::Obtained;
    return _settings.GetBool("consent.required") ? ConsentStatus::Required : ConsentStatus::NotRequired;
}

PrivacyOptionsRequirementStatus DesktopConsentService::GetPrivacyOptionsRequirementStatus() const {
    std::lock_guard lock(_mutex);
    if (!_updated) return PrivacyOptionsRequirementStatus::Unknown;
    return _settings.GetBool("consent.privacy_options") ? PrivacyOptionsRequirementStatus::Required
                                                        : PrivacyOptionsRequirementStatus::NotRequired;
}

bool DesktopConsentService::IsConsentFormAvailable() const {
    std::lock_guard lock(_mutex);
    // An answer already given does not matter here, so the form stays available for asking again.
    return _updated && _settings.GetBool("consent.required");
}

bool DesktopConsentService::PersonalisedAdsAllowed() const {
    std::lock_guard lock(_mutex);
    return _personalised;
}

void DesktopConsentService::LoadAndShowConsentFormIfRequired(FormErrorCallback onDone) {
    // Unknown ends here as well: called before the update, this replies without an error and shows
    // nothing.
    if (GetConsentStatus() != ConsentStatus::Required) {
        Reply(std::move(onDone), std::nullopt);
        return;
    }
    if (auto error = Injected("load", "The consent form could not be loaded")) {
        Reply(std::move(onDone), std::move(error));
        return;
    }
    ShowConsentDialog(std::move(onDone));
}

void DesktopConsentService::LoadConsentForm(LoadFormCallback onLoaded) {
    if (!onLoaded) return;
    std::optional<FormError> error = Injected("load", "The consent form could not be loaded");
    {
        std::lock_guard lock(_mutex);
        // An injected failure takes precedence over the missing update, which has code 2. With
        // either error the callback gets a null form.
        if (!error && !_updated) error = FormError{2, "The consent information was not requested yet"};
    }
    std::shared_ptr<ConsentForm> form;
    if (!error) form = std::make_shared<DesktopConsentForm>(weak_from_this());
    _worker.Post([onLoaded = std::move(onLoaded), form, error] { onLoaded(form, error); },
                 std::chrono::milliseconds(_settings.GetInt("consent.latency_ms")));
}

void DesktopConsentService::ShowConsentDialog(FormErrorCallback onDismissed) {
    if (auto error = Injected("show", "The consent form could not be shown")) {
        Reply(std::move(onDismissed), std::move(error));
        return;
    }
    bool open = false;
    {
        // Adding the callback and claiming the dialog happen under one lock. If two calls come in
        // a row, the first finds the flag false and opens the dialog; the second finds it true and
        // just waits. One dismissal answers both.
        std::lock_guard lock(_mutex);
        _waiting.push_back(std::move(onDismissed));
        open = !_dialogOpen;
        _dialogOpen = true;
    }
    if (open)
        OnMainThread([self = weak_from_this()] {
            if (auto s = self.lock()) s->OpenConsentDialog();
        });
}

void DesktopConsentService::OpenConsentDialog() {
    ServiceDialogPlan plan;
    plan.name = "ConsentForm";
    plan.title = "Your privacy";
    plan.message =
        "Voxel Cannon shows adverts to stay free. May we use your data to show adverts that suit you? "
        "You can change this later in the privacy options.";
    plan.choices = {"Consent", "Do not consent"};
    ServiceDialog::Open(plan, [self = weak_from_this()](int choice) {
        auto s = self.lock();
        if (!s) return;
        // The answer is stored before any reply is queued, so a callback that asks for the status
        // already sees it.
        s->Remember(choice);
        std::vector<FormErrorCallback> waiting;
        {
            // Clearing the flag and taking the list together means a request arriving later opens
            // a new dialog instead of joining a list already emptied.
            std::lock_guard lock(s->_mutex);
            s->_dialogOpen = false;
            waiting.swap(s->_waiting);
        }
        for (auto& callback : waiting) s->Reply(std::move(callback), std::nullopt);
    });
}

void DesktopConsentService::ShowPrivacyOptionsForm(FormErrorCallback onDismissed) {
    if (auto error = Injected("privacy", "The privacy options could not be shown")) {
        Reply(std::move(onDismissed), std::move(error));
        return;
    }
    // Privacy forms are not merged as consent forms are: each call opens a dialog with its own
    // callback. The lambda is mutable so that the callback can be moved out of it.
    OnMainThread([self = weak_from_this(), onDismissed = std::move(onDismissed)]() mutable {
        if (auto s = self.lock()) s->OpenPrivacyDialog(std::move(onDismissed));
    });
}

void DesktopConsentService::OpenPrivacyDialog(FormErrorCallback onDismissed) {
    ServiceDialogPlan plan;
    plan.name = "PrivacyOptionsForm";
    plan.title = "Privacy options";
    // Before any answer the choice is false, so the second text is shown.
    plan.message = PersonalisedAdsAllowed() ? "Adverts may be chosen for you from your data."
                                            : "Adverts are not chosen from your data.";
    plan.choices = {"Personalised adverts", "Non-personalised adverts"};
    ServiceDialog::Open(plan, [self = weak_from_this(), onDismissed = std::move(onDismissed)](int choice) mutable {
        auto s = self.lock();
        if (!s) return;
        // A choice made here also marks consent as obtained, so LoadAndShowConsentFormIfRequired
        // no longer asks.
        s->Remember(choice);
        s->Reply(std::move(onDismissed), std::nullopt);
    });
}

}  // namespace engine
