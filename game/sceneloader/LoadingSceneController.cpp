/*
 * Shows one persistent overlay while a scene loads, using two frame tasks and a scene-loaded
 * callback. LoadScene subscribes the callback and starts LoadSceneProcess, which awaits the fade
 * in, starts the load with activation held back and later releases it. The callback then starts
 * the fade out, drops the subscription and notifies the game. `loadSceneName` links the two
 * halves, and a non-zero `_subscription` means that a callback is registered.
 */
#include "game/sceneloader/LoadingSceneController.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/FindOrCreate.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/Managers.h"

engine::Ref<LoadingSceneController> LoadingSceneController::instance;

void LoadingSceneController::DescribeFields(engine::ComponentTypeBuilder<LoadingSceneController>& t) {
    t.Field("maxTimer", &LoadingSceneController::maxTimer)
        .Field("canvasGroup", &LoadingSceneController::canvasGroup)
        .Field("progressBar", &LoadingSceneController::progressBar);
}

LoadingSceneController* LoadingSceneController::Instance() {
    // Hidden between loads, so inactive ones count too.
    return engine::FindOrCreate(instance, [] { return Create(); }, engine::FindInactive::Yes);
}

LoadingSceneController* LoadingSceneController::Create() {
    auto prefab = engine::Resources::Load<engine::ObjectTemplate>(kTemplatePath);
    if (!prefab) {
        engine::Log::Error("The loading screen template \"{0}\" could not be loaded", kTemplatePath);
        return nullptr;
    }
    engine::SceneObject& copy = prefab->Instantiate();
    auto* made = copy.GetComponentInChildren<LoadingSceneController>(true);
    if (!made) engine::Log::Error("The template \"{0}\" holds no LoadingSceneController", kTemplatePath);
    return made;
}

// A second copy finds that Instance() is not itself and destroys itself, so only the accepted one
// is kept across scene loads.
void LoadingSceneController::OnCreate() {
    // Re-enters Instance(): while a copy is being made, it finds that copy.
    if (Instance() != this) {
        Owner().Destroy();
        return;
    }
    Owner().SurviveSceneLoads();
}

void LoadingSceneController::OnDestroyed() {
    // A rejected duplicate also ends up here and must not clear the reference to the surviving
    // screen.
    if (instance.Get() == this) instance.Reset();
    if (_subscription)
        if (engine::SceneManager* scenes = engine::SceneManager::TryGet()) scenes->UnsubscribeSceneLoaded(_subscription);
}

void LoadingSceneController::LoadScene(const std::string& sceneName) {
    // The previous fade out left the object inactive, so it is switched on before a task is
    // started on it.
    Owner().SetActive(true);
    engine::SceneManager& scenes = engine::SceneManager::Get();
    // Drops a callback left from an unfinished load, so that one scene load is not handled twice.
    if (_subscription) scenes.UnsubscribeSceneLoaded(_subscription);
    // The callback holds a Ref and looks it up when called, rather than keeping a raw `this` that
    // could outlive the component.
    engine::Ref<LoadingSceneController> self(this);
    _subscription = scenes.SubscribeSceneLoaded([self](const engine::Scene& scene, engine::LoadSceneMode mode) {
        if (LoadingSceneController* c = self.Get()) c->OnSceneLoaded(scene, mode);
    });
    loadSceneName = sceneName;
    StartTask(LoadSceneProcess());
}

engine::FrameTask LoadingSceneController::LoadSceneProcess() {
    if (engine::Image* bar = progressBar.Get()) bar->fillAmount = 0;
    // The load starts only once the overlay is fully opaque, so the scene change happens behind
    // it.
    co_await Fade(true);
    std::shared_ptr<engine::SceneLoadOperation> op =
        engine::SceneManager::Get().LoadSceneAsync(loadSceneName, engine::LoadSceneMode::Single);
    op->SetAllowSceneActivation(false);
    float timer = 0;
    if (op->IsDone()) co_return;
    co_await engine::NextFrame{};
    for (;;) {
        engine::Image* bar = progressBar.Get();
        if (op->Progress() < 0.9f) {
            if (bar) bar->fillAmount = op->Progress();
        } else {
            // A held-back load stops at 0.9: the bar creeps to full over one
            // second and stays up for more than maxTimer.
            timer += engine::Time::UnscaledDeltaTime();
            const float fill = std::clamp(0.9f + 0.1f * timer, 0.0f, 1.0f);
            if (bar) bar->fillAmount = fill;
            // Both conditions count: a maxTimer of 0.2 still waits about one second for the bar,
            // while 4 keeps the full bar up until the timer passes 4.
            if (fill >= 1.0f && timer > maxTimer) {
                op->SetAllowSceneActivation(true);
                co_return;
            }
        }
        if (op->IsDone()) co_return;
        co_await engine::NextFrame{};
    }
}

// Time runs at triple speed, so a fade takes about a third of a second: 0.2 seconds in, t is 0.6.
// The loop ends only once timer exceeds 1, when the clamped t is exactly 1, so alpha finishes at
// exactly 1 or 0.
engine::FrameTask LoadingSceneController::Fade(bool isFadeIn) {
    float timer = 0;
    co_await engine::NextFrame{};
    for (;;) {
        timer += 3 * engine::Time::UnscaledDeltaTime();
        const float t = std::clamp(timer, 0.0f, 1.0f);
        if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = isFadeIn ? t : 1 - t;
        if (timer <= 1) {
            co_await engine::NextFrame{};
            continue;
        }
        break;
    }
    if (!isFadeIn) Owner().SetActive(false);
}

void LoadingSceneController::OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode) {
    // Other scenes are ignored and leave the subscription in place for the awaited one.
    if (scene.name != loadSceneName) return;
    StartTask(Fade(false));
    if (engine::SceneManager* scenes = engine::SceneManager::TryGet(); scenes && _subscription)
        scenes->UnsubscribeSceneLoaded(_subscription);
    // Zero marks the subscription as gone, so neither LoadScene nor OnDestroyed tries to remove it
    // again.
    _subscription = 0;
    Managers::Game().OnGameSceneLoaded();
}
