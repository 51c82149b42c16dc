#pragma once
// One asynchronous scene load. The file is read and checked on a loader
// thread (progress up to 0.9); the scene is made on the main thread in the
// frame's scene-loading phase once activation is allowed. Held back, the
// load stops at 0.9 and waits. Activation makes every object (OnCreate,
// OnActivate), then the load is done (progress 1), then the scene-loaded
// notification runs. A load whose file is missing or rejected ends done and
// failed, logged, with no scene and no notification.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/ObjectTemplate.h"
#include "engine/scene/LoadSceneMode.h"
#include "engine/scene/Scene.h"

namespace engine {

class SceneLoadOperation {
public:
    SceneLoadOperation(std::string sceneName, LoadSceneMode mode) : _sceneName(std::move(sceneName)), _mode(mode) {}
    ~SceneLoadOperation();
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    // 0..1; 0.9 once the file is ready, 1 when done.
    float Progress() const { return _progress.load(std::memory_order_relaxed); }
    bool IsDone() const { return _done; }
    bool Failed() const { return _failed; }

    // On by default; off holds the load at 0.9 until it is turned on again.
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

    const std::string& SceneName() const { return _sceneName; }
    LoadSceneMode Mode() const { return _mode; }
    // Valid once done and not failed.
    const Scene& LoadedScene() const { return _scene; }

private:
    friend class SceneManager;
    enum class Stage { Reading, Ready, WaitingForUnload, Finished };

    std::string _sceneName;
    LoadSceneMode _mode;
    std::atomic<float> _progress{0.0f};
    // Set by the loader thread after `_template`; the main thread reads
    // `_template` only after seeing it.
    std::atomic<bool> _readDone{false};
    std::shared_ptr<ObjectTemplate> _template;
    std::thread _reader;

    Stage _stage = Stage::Reading;
    int _sceneId = Scene::kNone;
    Scene _scene;
    bool _allowActivation = true;
    bool _done = false;
    bool _failed = false;
};

}  // namespace engine
