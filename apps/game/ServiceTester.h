#pragma once
// Tester controls for the phone services on the desktop, on a persistent
// object of the game executable: the I key shows an interstitial at once,
// the N key toggles network reachability, and --show-interstitial FRAME
// shows one at a given frame (for scripted runs and screenshots).
#include <vector>

#include "engine/core/Component.h"

class ServiceTester final : public engine::Component {
public:
    static constexpr const char* kTypeName = "ServiceTester";

    static ServiceTester& Create(std::vector<long> interstitialFrames);

    void OnFrame() override;

private:
    std::vector<long> _interstitialFrames;
};
