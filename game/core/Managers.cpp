#include "game/core/Managers.h"

#include "engine/core/Engine.h"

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

void Managers::OnFirstFrame() { engine::Engine::Get().Settings().targetFrameRate = 60; }

void Managers::OnQuit() { _data.SaveUserData(_game.GetUserData()); }

void Managers::OnDestroyed() {
    if (_instance.Get() == this) _instance.Reset();
}
