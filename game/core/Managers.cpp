#include "game/core/Managers.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

engine::Ref<Managers> Managers::_instance;

Managers& Managers::Instance() {
    if (Managers* m = _instance.Get()) return *m;
    engine::Engine& engine = engine::Engine::Get();
    auto found = engine.FindComponents<Managers>();
    if (!found.empty()) {
        _instance = found.front();
        return *found.front();
    }
    Managers& made = engine.CreateObject("@Managers").AddComponent<Managers>();
    _instance = made;
    return made;
}

void Managers::OnCreate() {
    if (Managers* registered = _instance.Get(); registered && registered != this) {
        Owner().Destroy();
        return;
    }
    _instance = this;
    Owner().SurviveSceneLoads();
}

void Managers::OnFirstFrame() {
    engine::Engine::Get().Settings().targetFrameRate = 60;
    if (engine::SceneManager* scenes = engine::SceneManager::TryGet()) {
        engine::Ref<Managers> self(this);
        scenes->SubscribeSceneLoaded([self](const engine::Scene& scene, engine::LoadSceneMode mode) {
            if (Managers* m = self.Get()) m->OnSceneLoaded(scene, mode);
        });
    }
}

void Managers::OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode) {
    if (scene.name != "Game") return;
    _ui.Init();
    _game.Init();
    _gameStarted = true;
}

void Managers::OnFrame() {
    if (_gameStarted) _game.OnUpdate();
}

void Managers::OnApplicationPause(bool paused) {
    if (paused) _game.SaveUserData();
}

void Managers::OnQuit() { _game.SaveUserData(); }

void Managers::OnDestroyed() {
    if (_instance.Get() == this) _instance.Reset();
}
