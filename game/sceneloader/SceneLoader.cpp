#include "game/sceneloader/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Managers.h"
#include <memory>

#include "game/sceneloader/LoadingSceneController.h"

void SceneLoader::OnFirstFrame() {
    if (LoadingSceneController* loading = LoadingSceneController::Instance()) {
        loading->LoadScene("Game");
        return;
    }
    // Without its overlay the game still starts: load the scene directly and
    // hand over the way the loading screen would.
    engine::Log::Warning("Loading the scene \"Game\" without a loading screen");
    engine::SceneManager& scenes = engine::SceneManager::Get();
    auto id = std::make_shared<int>(0);
    *id = scenes.SubscribeSceneLoaded([id](const engine::Scene& scene, engine::LoadSceneMode) {
        if (scene.name != "Game") return;
        if (engine::SceneManager* s = engine::SceneManager::TryGet()) s->UnsubscribeSceneLoaded(*id);
        Managers::Game().OnGameSceneLoaded();
    });
    scenes.LoadSceneAsync("Game");
}
