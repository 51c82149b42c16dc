#pragma once
// The running engine: the objects of the loaded scenes, the frame loop with
// its fixed physics steps, the clocks, the frame tasks and the modules.
// One frame, in order: BeforeFrame (input, UI events); fixed steps (each:
// OnPhysicsStep, module Simulate with contacts); OnFirstFrame; OnFrame; due
// frame tasks; AfterTasks (scene loading); removal of destroyed objects;
// EndOfFrame; Render. Time is injected: RunFrame takes the frame's duration.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"

namespace engine {

struct LoopSettings {
    float physicsStep = 0.02f;
    int maxStepsPerFrame = 8;
    int targetFrameRate = 60;  // read by the window's pacing only
};

struct TemplateCopier;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    // Objects. New roots go to the active scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // As Destroy, but the object and everything below it are removed (hooks
    // run, memory freed) at once when the engine walks none of its lists:
    // between frames, in a module's input handling or step. Inside a frame's
    // hooks or tasks it is removed at the frame's end, as by Destroy. For a
    // large tree about to be replaced, so the two never take memory together.
    void DestroyNow(SceneObject& object);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }

    // Scenes: numbered groups of root objects; the scene module gives them names.
    static constexpr int kPersistentScene = -1;
    int CreateScene(std::string name);
    void UnloadScene(int sceneId);
    int ActiveScene() const { return _activeScene; }
    void SetActiveScene(int sceneId) { _activeScene = sceneId; }
    std::string SceneName(int sceneId) const;
    std::vector<int> LoadedScenes() const;

    // Lookups in the loaded scenes. Find takes a name (any active object with
    // it, in hierarchy order) or a path "Canvas/Win" whose first part is a
    // root or any active object's name.
    SceneObject* Find(std::string_view nameOrPath) const;
    template <typename T>
    std::vector<T*> FindComponents(bool activeOnly = true) const {
        std::vector<T*> out;
        for (const auto& r : _roots) Collect<T>(*r, activeOnly, out);
        return out;
    }

    // The frame loop. RunFrame is one step of `frameSeconds` and a draw; a
    // frame that runs several fixed steps calls RunStep for each, then Draw.
    void RunFrame(float frameSeconds) {
        RunStep(frameSeconds);
        Draw();
    }
    // Everything of a frame but the drawing.
    void RunStep(float seconds);
    // The modules' Render.
    void Draw();
    void Quit();
    // Asks the application's loop to end after the current frame; it then
    // quits as at any other quit (OnQuit hooks, stores written).
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // Drops every task and object without hooks (shutdown): call it before
    // destroying modules that the objects' components talk to.
    void Clear();
    LoopSettings& Settings() { return _settings; }

    // Clocks.
    double GameTime() const { return _gameTime; }
    double UnscaledTime() const { return _unscaledTime; }
    float DeltaTime() const { return _inPhysicsStep ? _settings.physicsStep : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
    long FrameCount() const { return _frameCount; }
    bool InPhysicsStep() const { return _inPhysicsStep; }

    Random& GetRandom() { return _random; }
    TaskScheduler& Tasks() { return _tasks; }
    ObjectTable& Objects() { return _objects; }

    // Modules are not owned.
    void AddModule(EngineModule& module);
    void RemoveModule(EngineModule& module);

    size_t ObjectCount() const { return _objectCount; }

private:
    friend class SceneObject;
    friend class ObjectTemplate;
    friend struct TemplateCopier;

    template <typename T>
    static void Collect(const SceneObject& o, bool activeOnly, std::vector<T*>& out) {
        if (o._dead || (activeOnly && !o.ActiveInHierarchy())) return;
        for (const auto& c : o._components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_dead && (!activeOnly || c->Enabled())) out.push_back(t);
        for (const auto& ch : o._children) Collect<T>(*ch, activeOnly, out);
    }

    // Called by SceneObject.
    void RegisterComponent(Component& c);
    void RunCreateHooks(Component& c);
    void ActivationChanged(SceneObject& o, bool active);
    void AdoptRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& root);

    void RunPhysicsSteps();
    void RunFirstFrames();
    void RunFrameHooks();
    void RemoveQueued();
    void RemoveDestroyed();
    void Remove(SceneObject& o, std::vector<SceneObject*>& dead);
    void Compact();

    ObjectTable _objects;
    ObjectTable* _previousTable;
    TaskScheduler _tasks;
    Random _random;
    LoopSettings _settings;

    std::vector<std::unique_ptr<SceneObject>> _roots;
    struct SceneEntry {
        int id;
        std::string name;
    };
    std::vector<SceneEntry> _scenes;
    int _nextSceneId = 1;
    int _activeScene = 0;

    std::vector<Component*> _frameList, _physicsList, _firstFramePending;
    std::vector<SceneObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    bool _needsCompact = false;
    std::vector<EngineModule*> _modules;

    double _gameTime = 0, _unscaledTime = 0, _physicsAccumulator = 0;
    float _deltaTime = 0, _unscaledDeltaTime = 0, _timeScale = 1;
    long _frameCount = 0;
    bool _inPhysicsStep = false;
    bool _inFramePhase = false;
    bool _walkingLists = false;  // first frames, tasks or removal are running
    bool _quit = false;
    bool _quitRequested = false;
    size_t _objectCount = 0;
};

}  // namespace engine
