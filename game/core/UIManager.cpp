#include "game/core/UIManager.h"

#include "engine/core/Engine.h"
#include "game/ui/UIToggle.h"

void UIManager::Init() {
    _ui.clear();
    for (UIToggle* t : engine::Engine::Get().FindComponents<UIToggle>()) _ui.emplace_back(t);
}

void UIManager::SetAllUI(GameStatus gameStatus) {
    for (const engine::Ref<UIToggle>& ref : _ui) {
        UIToggle* t = ref.Get();
        if (!t) continue;  // its panel was removed with its scene
        bool flag = false;
        switch (gameStatus) {
            case GameStatus::BeforeStart: flag = t->beforeGame; break;
            case GameStatus::InGame: flag = t->inGame; break;
            case GameStatus::Ending: flag = t->ending; break;
            default: return;
        }
        // Compared with the hierarchy state but set on the object itself: a
        // panel under a hidden parent is switched on and stays unseen.
        engine::SceneObject& panel = t->Owner();
        if (flag != panel.ActiveInHierarchy()) panel.SetActive(flag);
    }
}
