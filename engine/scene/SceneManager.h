#pragma once
// Scenes by name: "Game" is the scene file assets/scenes/Game.json (the
// format of TemplateReader.h, its root standing for the scene). One per
// process, added to the engine as a module; it runs in the frame's
// scene-loading phase (AfterTasks).
//
// Loading in Single mode replaces the loaded scenes: their objects are
// destroyed (objects marked to survive scene loads stay), and when there
// were any, the new scene is made in the next frame's scene-loading phase,
// after the old objects were removed at the end of this one. So handlers of
// the notification never see the old scene's objects.
//
// The scene-loaded notification runs on the main thread, right after a
// load is done, calling handlers in the order they subscribed. A handler
// subscribed while it runs is called from the next load on; one
// unsubscribed while it runs is not called if its turn has not come.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/scene/LoadSceneMode.h"
#include "engine/scene/ObjectFilter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoadOperation.h"

namespace engine {

using SceneLoadedHandler = std::function<void(const Scene& scene, LoadSceneMode mode)>;

class SceneManager final : public EngineModule {
public:
    // Adds itself to `engine`'s modules; must not outlive it.
    explicit SceneManager(Engine& engine);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager& Get();
    static SceneManager* TryGet();

    // Starts loading the scene `name`: the file is read on a loader thread.
    // Always returns an operation; a missing or rejected file ends it failed.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                       LoadSceneMode mode = LoadSceneMode::Single);
    // Reads the file now, on this thread; the scene is made in the next
    // scene-loading phase, like an asynchronous load with activation allowed.
    std::shared_ptr<SceneLoadOperation> LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    // Off: asynchronous loads read their file on the calling thread too, so
    // a run on a fixed time step sees every load take the same frames (its
    // seed replays it). On by default.
    void SetReadOnLoaderThread(bool on) { _readOnLoaderThread = on; }
    bool ReadsOnLoaderThread() const { return _readOnLoaderThread; }

    // Returns an id for UnsubscribeSceneLoaded.
    int SubscribeSceneLoaded(SceneLoadedHandler handler);
    void UnsubscribeSceneLoaded(int id);

    Scene ActiveScene() const;
    std::vector<Scene> LoadedScenes() const;
    // The loaded scene of that name; invalid when none.
    Scene FindScene(std::string_view name) const;
    std::vector<SceneObject*> RootsOf(const Scene& scene) const;

    // Lookups in the loaded scenes, objects that survive scene loads included.
    // By name (any active object with it) or by path ("Canvas/Win").
    SceneObject* Find(std::string_view nameOrPath) const { return _engine.Find(nameOrPath); }
    template <typename T>
    std::vector<T*> FindComponents(ObjectFilter filter = ObjectFilter::ActiveOnly) const {
        return _engine.FindComponents<T>(filter == ObjectFilter::ActiveOnly);
    }
    template <typename T>
    T* FindComponent(ObjectFilter filter = ObjectFilter::ActiveOnly) const {
        std::vector<T*> all = FindComponents<T>(filter);
        return all.empty() ? nullptr : all.front();
    }

    // The resource path of a scene's file.
    static std::string ScenePath(std::string_view name) { return "scenes/" + std::string(name); }

    void AfterTasks() override;

private:
    std::shared_ptr<SceneLoadOperation> Start(std::string_view name, LoadSceneMode mode, bool onThisThread);
    // Destroys every object not marked to survive; true when there were any.
    bool UnloadAll();
    void Activate(SceneLoadOperation& op);
    void Finish(SceneLoadOperation& op, bool failed);
    void Notify(const Scene& scene, LoadSceneMode mode);

    Engine& _engine;
    std::deque<std::shared_ptr<SceneLoadOperation>> _loads;
    struct Subscriber {
        int id;
        SceneLoadedHandler handler;
    };
    std::vector<Subscriber> _subscribers;
    int _nextSubscriberId = 1;
    bool _readOnLoaderThread = true;
};

}  // namespace engine
