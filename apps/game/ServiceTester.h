#pragma once
// Tester controls for the phone services on the desktop, on a persistent
// object of the game executable: the I, R and A keys show an interstitial,
// a rewarded and the app-open advert at once, B loads a banner, N toggles
// network reachability, and --show-interstitial FRAME shows an interstitial
// at a given frame (for scripted runs and screenshots).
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
