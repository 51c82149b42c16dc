#include "game/core/Managers.h"

#include "engine/core/Engine.h"
#include "engine/core/FindOrCreate.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AppServicesClient.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "game/core/AdManager.h"

engine::Ref<Managers> Managers::_instance;

Managers& Managers::Instance() {
    return *engine::FindOrCreate(_instance, [] {
        return &engine::Engine::Get().CreateObject("@Managers").AddComponent<Managers>();
    });
}

void Managers::OnCreate() {
    // A second root removes its own object and returns before it can replace the registration or
    // the sound switch.
    if (Managers* registered = _instance.Get(); registered && registered != this) {
        Owner().Destroy();
        return;
    }
    _instance = this;
    Owner().SurviveSceneLoads();
    // Buttons ask at every click, so the settings toggle counts at once.
    // Before the game scene has read the record, the stored setting counts.
    engine::Button::SetSoundSwitch([] {
        // TryInstance keeps a click from creating a root; with none registered, buttons sound.
        Managers* m = TryInstance();
        if (!m) return true;
        if (m->_game.IsUserDataLoaded()) return m->_game.IsSound();
        return m->_data.LoadUserData().PlaySound;
    });
    // Nothing waits for the check; its continuation only stores and logs.
    engine::AppServicesClient& client = engine::Services::AppServices();
    // The callback holds the shared slot instead of this, so a late answer still has a place to
    // write if the root is gone.
    std::shared_ptr<AppSlot> slot = app;
    client.CheckAndFixDependenciesAsync([slot, &client](engine::DependencyStatus status) {
        if (status == engine::DependencyStatus::Available) {
            slot->store(client.DefaultApp());
            engine::Log::Info("Analytics initialised");
        } else {
            engine::Log::Error("Could not resolve all app-services dependencies: {0}",
                               engine::DependencyStatusName(status));
            engine::Log::Info("Analytics not initialised");
        }
    });
}

void Managers::OnFirstFrame() {
    engine::Engine::Get().Settings().targetFrameRate = 60;
    if (engine::SceneManager* scenes = engine::SceneManager::TryGet()) {
        // The subscription holds a Ref, so a scene load after the root's destruction does nothing.
        engine::Ref<Managers> self(this);
        scenes->SubscribeSceneLoaded([self](const engine::Scene& scene, engine::LoadSceneMode mode) {
            if (Managers* m = self.Get()) m->OnSceneLoaded(scene, mode);
        });
    }
}

void Managers::OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode) {
    if (scene.name != "Game") return;
    // At most one app-open advert per launch: on the first load of the game
    // scene, once consent is settled.
    if (AdManager::HasInstance()) {
        AdManager& ads = AdManager::Instance();
        if (ads.isNewStart) {
            ads.isNewStart = false;
            _appOpenPending = true;
            TryAppOpenAd();
        }
    }
    _ui.Init();
    _game.Init();
    if (AdManager::HasInstance()) AdManager::Instance().LoadBannerAd();
    _gameStarted = true;
}

// No advert may come before, or over, a consent form the player has not
// answered: the attempt waits until the consent service reports consent
// obtained or not needed. An error that leaves it unsettled (the update or
// the form failing) lets the launch pass without its app-open advert. It
// waits as well while the offline alert is up, and is made once it is down.
void Managers::TryAppOpenAd() {
    if (!AdManager::IsConsentSettled()) return;
    if (!AdManager::HasInstance()) {
        _appOpenPending = false;
        return;
    }
    AdManager& ads = AdManager::Instance();
    if (ads.IsHeldOffline()) return;
    _appOpenPending = false;
    if (ads.IsAppOpenAdLoaded()) {
        engine::Log::Debug("-----");
        ads.ShowAppOpenAd();
    }
}

void Managers::OnFrame() {
    if (_appOpenPending) TryAppOpenAd();
    if (_gameStarted) _game.OnUpdate();
}

void Managers::OnApplicationPause(bool paused) {
    if (paused) _game.SaveUserData();
}

void Managers::OnQuit() { _game.SaveUserData(); }

void Managers::OnDestroyed() {
    // A rejected duplicate ends up here too and must leave the registered root's state alone.
    if (_instance.Get() != this) return;
    _instance.Reset();
    engine::Button::SetSoundSwitch(nullptr);
}
