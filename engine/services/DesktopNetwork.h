#pragma once
// Desktop reachability: the setting "net.reachable" (with "net.kind" for how
// a reachable network is reached), which a flag, services.json or Toggle()
// (the game's N key) changes at run time.
#include "engine/services/NetworkReachability.h"

namespace engine {

class ServiceSettings;

class DesktopNetwork final : public NetworkReachability {
public:
    explicit DesktopNetwork(ServiceSettings& settings) : _settings(settings) {}
    Reachability InternetReachability() const override;
    // Flips "net.reachable" and logs the new state.
    void Toggle();

private:
    ServiceSettings& _settings;
};

}  // namespace engine
