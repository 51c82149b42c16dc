#pragma once
// The loading screen: a full-screen overlay that survives scene loads. It
// fades in, loads the requested scene with activation held back while the
// bar fills, keeps itself up for at least maxTimer seconds once the load is
// ready, lets the scene activate, then hands over to the game flow and
// fades out. Everything runs on unscaled time. Made from the template
// "LoadingUI_Prefab" the first time Instance() is read.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class Image;
class SceneLoadOperation;
struct Scene;
enum class LoadSceneMode;
}  // namespace engine

class LoadingSceneController final : public engine::Component {
public:
    static constexpr const char* kTypeName = "LoadingSceneController";
    static constexpr const char* kTemplatePath = "LoadingUI_Prefab";
    static void DescribeFields(engine::ComponentTypeBuilder<LoadingSceneController>& t);

    float maxTimer = 4;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Image> progressBar;
    std::string loadSceneName;

    // The single loading screen, found or made; none only when its template
    // cannot be loaded (logged).
    static LoadingSceneController* Instance();
    // The one made so far, if any: never searches the scene or makes one.
    static LoadingSceneController* Existing() { return instance.Get(); }
    static LoadingSceneController* Create();

    void LoadScene(const std::string& sceneName);
    void OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);
    engine::FrameTask LoadSceneProcess();
    engine::FrameTask Fade(bool isFadeIn);

    void OnCreate() override;
    void OnDestroyed() override;

private:
    static engine::Ref<LoadingSceneController> instance;
    int _subscription = 0;
};
