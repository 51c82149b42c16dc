/*
 * Gives ad formats their display and settings spellings, and formats errors and response details
 * as text for log lines.
 */
#include "engine/services/AdTypes.h"

#include <fmt/format.h>

namespace engine {

const char* AdFormatTitle(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::AppOpen: return "App open";
        case AdFormat::Banner: return "Banner";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Advert";
}

const char* AdFormatKey(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app_open";
        case AdFormat::Banner: return "banner";
    }
    return "advert";
}

// Code 3, domain "ads" and message "no fill" give "Code: 3, Domain: ads, Message: no fill".
std::string AdError::ToString() const { return fmt::format("Code: {0}, Domain: {1}, Message: {2}", code, domain, message); }

std::string ResponseInfo::ToString() const { return fmt::format("Response ID: {0}, Source: {1}", responseId, source); }

}  // namespace engine
