#pragma once
// Values of the consent service: request parameters, form errors and the
// two statuses the game reads.
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct ConsentRequestParameters {
    // Tags the user as under the age of consent.
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    int errorCode = 0;
    std::string message;
    std::string ToString() const;  // "FormError <code>: <message>"
};

// Required is the value that means a consent form must be shown.
enum class ConsentStatus { Unknown = 0, NotRequired, Required, Obtained };
// Required is the value that means a privacy-options entry must be offered.
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired, Required };

using FormErrorCallback = std::function<void(std::optional<FormError>)>;

}  // namespace engine
