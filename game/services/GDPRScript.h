#pragma once
// Gathers consent for personalised advertising when the game starts, and
// reopens the privacy options from a button. The consent service replies on
// its own thread; the replies are handled on the main thread, in a later
// frame, so the button and this component are only touched there.
#include <memory>
#include <optional>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Ref.h"
#include "engine/services/ConsentForm.h"
#include "engine/services/ConsentTypes.h"
#include "engine/ui/Button.h"

class GDPRScript final : public engine::Component {
public:
    static constexpr const char* kTypeName = "GDPRScript";
    static void DescribeFields(engine::ComponentTypeBuilder<GDPRScript>& t);

    // The privacy-options button; may be absent.
    engine::Ref<engine::Button> _privacyButton;

    // Starts the consent flow.
    void OnFirstFrame() override;
    void ShowPrivacyOptionsForm();

    const std::shared_ptr<engine::ConsentForm>& ConsentForm() const { return _consentForm; }

private:
    void OnConsentInfoUpdated(const std::optional<engine::FormError>& error);
    void OnConsentFormLoaded(std::shared_ptr<engine::ConsentForm> form, const std::optional<engine::FormError>& error);
    void OnPrivacyOptionsFormDismissed(const std::optional<engine::FormError>& error);

    std::shared_ptr<engine::ConsentForm> _consentForm;
};
