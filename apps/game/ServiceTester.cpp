/*
 * Polls the tester keys and the scripted frame numbers once a frame and forwards them to the ad
 * manager or the desktop network. Create puts the component on an object that survives scene
 * loads, so the controls keep working from one scene to the next.
 */
#include "apps/game/ServiceTester.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/services/DesktopNetwork.h"
#include "engine/services/Services.h"
#include "game/core/AdManager.h"

ServiceTester& ServiceTester::Create(std::vector<long> interstitialFrames) {
    engine::SceneObject& o = engine::Engine::Get().CreateObject("ServiceTester");
    o.SurviveSceneLoads();
    ServiceTester& tester = o.AddComponent<ServiceTester>();
    tester._interstitialFrames = std::move(interstitialFrames);
    return tester;
}

void ServiceTester::OnFrame() {
    const long frame = engine::Engine::Get().FrameCount();
    const bool scripted =
        std::find(_interstitialFrames.begin(), _interstitialFrames.end(), frame) != _interstitialFrames.end();
    if (scripted || engine::Input::KeyWentDown(engine::Key::I)) {
        engine::Log::Info("Tester: showing an interstitial");
        AdManager::Instance().ShowInterstitialAd();
    }
    if (engine::Input::KeyWentDown(engine::Key::R)) AdManager::Instance().ShowRewardedAd();
    if (engine::Input::KeyWentDown(engine::Key::A)) AdManager::Instance().ShowAppOpenAd();
    if (engine::Input::KeyWentDown(engine::Key::B)) AdManager::Instance().LoadBannerAd();
    // With another network implementation the cast gives null and the key does nothing.
    if (engine::Input::KeyWentDown(engine::Key::N))
        if (auto* network = dynamic_cast<engine::DesktopNetwork*>(&engine::Services::Network())) network->Toggle();
}
