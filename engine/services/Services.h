#pragma once
// Where the game finds the platform's services. The application installs the
// implementations at start-up (apps/game/GameApp.cpp installs the desktop
// ones, configured by Settings()); components ask for them here:
//
//   engine::Services::Ads().LoadInterstitial(unit, {}, onLoaded);
//   engine::Services::Consent().RequestConsentInfoUpdate(params, onDone);
//   auto review = engine::Services::Review().CreateClient();
//   if (engine::Services::Network().InternetReachability() == Reachability::NotReachable) ...
//   engine::Services::Urls().OpenUrl(url);
//   engine::Services::Application().Identifier();
//   engine::Services::AppServices().CheckAndFixDependenciesAsync(onResult);
//
// A service asked for before one was installed is the desktop one, made on
// first use from Settings(), so tests need no set-up beyond the settings
// they want. Tests may install their own with the setters; Reset() drops
// every installed service (their threads are joined) and the settings go
// back to their defaults: call it before the engine goes.
#include <filesystem>
#include <memory>

#include "engine/services/AdClient.h"
#include "engine/services/AppServicesClient.h"
#include "engine/services/ApplicationInfo.h"
#include "engine/services/ConsentService.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/ReviewService.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/UrlOpener.h"

namespace engine {

class Services {
public:
    static ServiceSettings& Settings();

    static AdClient& Ads();
    static ConsentService& Consent();
    static ReviewService& Review();
    static NetworkReachability& Network();
    static UrlOpener& Urls();
    static ApplicationInfo& Application();
    static AppServicesClient& AppServices();

    static void SetAds(std::shared_ptr<AdClient> client);
    static void SetConsent(std::shared_ptr<ConsentService> service);
    static void SetReview(std::shared_ptr<ReviewService> service);
    static void SetNetwork(std::shared_ptr<NetworkReachability> network);
    static void SetUrls(std::shared_ptr<UrlOpener> opener);
    static void SetApplication(std::shared_ptr<ApplicationInfo> info);
    static void SetAppServices(std::shared_ptr<AppServicesClient> client);

    // Installs every desktop implementation now (the application's set-up);
    // those that remember something across launches keep it in `dataFolder`.
    static void InstallDesktop(const std::filesystem::path& dataFolder = {});
    // Stops the installed services (joins their threads) while all are still
    // in place, then drops them, discards what they queued for the main
    // thread and resets the settings.
    static void Reset();
};

}  // namespace engine
