#pragma once
// Plain values the ad client hands back and forth: requests, errors, paid
// values, response information, rewards and the banner's size and place.
#include <cstdint>
#include <string>

namespace engine {

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner };

// "Interstitial", "Rewarded", "App open", "Banner".
const char* AdFormatTitle(AdFormat format);
// The settings' spelling: "interstitial", "rewarded", "app_open", "banner".
const char* AdFormatKey(AdFormat format);

// An ad request; the game builds empty ones.
struct AdRequest {};

// Why a load, a show or a banner failed. ToString() is the text the game
// appends to its failure lines.
struct AdError {
    int code = 0;
    std::string domain;
    std::string message;
    std::string ToString() const;
};

// What an impression earned: micros of the currency (ISO 4217 code).
struct AdValue {
    int64_t value = 0;
    std::string currencyCode;
};

// Where a filled advert came from; its text form goes after the loaded lines.
struct ResponseInfo {
    std::string responseId;
    std::string source;
    std::string ToString() const;
};

// A rewarded advert's reward (the game does not use its details).
struct Reward {
    std::string type;
    double amount = 0;
};

struct AdSize {
    int width = 320, height = 50;  // density-independent units
    static AdSize Banner() { return {}; }
};

enum class AdPosition { Top, Bottom };

}  // namespace engine
