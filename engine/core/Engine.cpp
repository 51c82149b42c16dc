/*
 * Owns the tree of objects and drives it through each frame, with raw-pointer lists beside the
 * tree that say which components have a hook to run. Destruction happens in two stages: Destroy
 * marks and queues, and RemoveQueued later runs the hooks, takes the dead out of the lists and
 * frees the memory. The flags _walkingLists, _inFramePhase and _inPhysicsStep tell DestroyNow that
 * a list is being walked, so that it leaves its object in the queue. A component passes from
 * RegisterComponent through the first-frame list to OnFrame, and ActivationChanged puts it back on
 * that list if it was dropped while inactive.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;
}

// The table that was current is saved before this engine's own replaces it, so the destructor can
// put it back. Scene 0 matches the initial _activeScene, and CreateScene numbers from 1.
Engine::Engine() : _previousTable(&ObjectTable::Current()) {
    ObjectTable::SetCurrent(&_objects);
    _scenes.push_back({0, "Main"});
    g_engine = this;
}

// The lists and queues hold raw pointers into the trees under _roots, so they are emptied together
// with them. Scenes, clocks and modules stay as they are.
void Engine::Clear() {
    // Tasks first (their frames may hold references), then objects without hooks.
    for (auto& r : _roots) r->_dead = true;
    _tasks.Clear();
    _roots.clear();
    _frameList.clear();
    _physicsList.clear();
    _firstFramePending.clear();
    _destroyQueue.clear();
    _componentDestroyQueue.clear();
    _objectCount = 0;
}

Engine::~Engine() {
    Clear();
    // A newer engine may have taken over the pointer, and destroying an older one must leave that
    // in place.
    if (g_engine == this) g_engine = nullptr;
    ObjectTable::SetCurrent(_previousTable == &_objects ? nullptr : _previousTable);
}

Engine& Engine::Get() {
    assert(g_engine && "no engine is running");
    return *g_engine;
}
Engine* Engine::TryGet() { return g_engine; }

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> o(new SceneObject(*this, std::move(name)));
    SceneObject& ref = *o;
    ++_objectCount;
    if (parent) {
        o->_parent = parent;
        // A child starts with its parent's state, so one created under a parent awaiting removal
        // is itself pending and gets no frame hooks.
        o->_activeInHierarchy = parent->_activeInHierarchy;
        o->_destroyPending = parent->_destroyPending;
        parent->_children.push_back(std::move(o));
    } else {
        o->_sceneId = _activeScene;
        AdoptRoot(std::move(o));
    }
    return ref;
}

void Engine::AdoptRoot(std::unique_ptr<SceneObject> root) { _roots.push_back(std::move(root)); }

// Hands ownership to the caller without running hooks or changing the object count. The object
// must be in _roots, and the remaining roots keep their order, which Find searches by.
std::unique_ptr<SceneObject> Engine::ReleaseRoot(SceneObject& root) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](const auto& p) { return p.get() == &root; });
    assert(it != _roots.end());
    std::unique_ptr<SceneObject> out = std::move(*it);
    _roots.erase(it);
    return out;
}

void Engine::Destroy(SceneObject& object) {
    if (object._destroyPending && !object._dead) {
        // Already under a destroyed parent or queued itself: queue anyway so
        // that a child destroyed on its own is still removed with the frame.
        if (std::find(_destroyQueue.begin(), _destroyQueue.end(), &object) != _destroyQueue.end()) return;
    }
    if (object._dead) return;
    // The whole subtree is marked pending at once, which stops its frame and physics hooks, but
    // just the top object is queued because its removal takes the rest along.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* cur = stack.back();
        stack.pop_back();
        cur->_destroyPending = true;
        for (auto& c : cur->_components) c->_destroyPending = true;
        for (auto& ch : cur->_children) stack.push_back(ch.get());
    }
    _destroyQueue.push_back(&object);
}

void Engine::DestroyNow(SceneObject& object) {
    Destroy(object);
    // While a list is walked, freeing a component would leave a dangling pointer in it, so the
    // object stays queued for the end of the frame.
    if (_walkingLists || _inFramePhase || _inPhysicsStep) return;
    // Only this tree goes now: what else is queued keeps its end of frame,
    // except what lies inside the tree (it cannot outlive it).
    const auto inside = [&](const SceneObject* o) { return o == &object || o->IsDescendantOf(object); };
    std::vector<SceneObject*> laterObjects;
    std::vector<SceneObject*> nowObjects;
    for (SceneObject* o : _destroyQueue) (inside(o) ? nowObjects : laterObjects).push_back(o);
    std::vector<Component*> laterComponents;
    std::vector<Component*> nowComponents;
    for (Component* c : _componentDestroyQueue) (inside(c->_owner) ? nowComponents : laterComponents).push_back(c);
    _destroyQueue.swap(nowObjects);
    _componentDestroyQueue.swap(nowComponents);
    RemoveDestroyed();
    _destroyQueue.insert(_destroyQueue.end(), laterObjects.begin(), laterObjects.end());
    _componentDestroyQueue.insert(_componentDestroyQueue.end(), laterComponents.begin(), laterComponents.end());
}

void Engine::Destroy(Component& component) {
    if (component._destroyPending || component._dead) {
        // A component whose owner is going needs no entry of its own, since the owner's removal
        // collects it.
        if (component._owner && component._owner->_destroyPending) return;
        if (std::find(_componentDestroyQueue.begin(), _componentDestroyQueue.end(), &component) !=
            _componentDestroyQueue.end())
            return;
    }
    component._destroyPending = true;
    _componentDestroyQueue.push_back(&component);
}

int Engine::CreateScene(std::string name) {
    const int id = _nextSceneId++;
    _scenes.push_back({id, std::move(name)});
    return id;
}

// The scene's name and id disappear at once, but its objects are merely queued and live until the
// next removal. Roots with another scene id, such as the persistent one, are untouched.
void Engine::UnloadScene(int sceneId) {
    for (auto& r : _roots)
        if (r->_sceneId == sceneId && !r->_dead) Destroy(*r);
    std::erase_if(_scenes, [sceneId](const SceneEntry& s) { return s.id == sceneId; });
}

std::string Engine::SceneName(int sceneId) const {
    if (sceneId == kPersistentScene) return "Persistent";
    for (const auto& s : _scenes)
        if (s.id == sceneId) return s.name;
    return {};
}

std::vector<int> Engine::LoadedScenes() const {
    std::vector<int> out;
    for (const auto& s : _scenes) out.push_back(s.id);
    return out;
}

static SceneObject* FindActiveByName(const SceneObject& o, std::string_view name) {
    // An inactive object hides its whole subtree from the search. An object is compared before its
    // children, so the match nearest the top of a branch wins.
    if (!o.ActiveInHierarchy()) return nullptr;
    if (o.Name() == name) return const_cast<SceneObject*>(&o);
    for (int i = 0; i < o.ChildCount(); ++i)
        if (SceneObject* f = FindActiveByName(o.Child(i), name)) return f;
    return nullptr;
}

SceneObject* Engine::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    // "Canvas/Win/Title" splits into "Canvas" and "Win/Title". Without a slash the whole text is
    // the first part and the rest is empty, so resolve returns the starting object itself.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    auto resolve = [&](SceneObject& start) -> SceneObject* {
        if (rest.empty()) return &start;
        SceneObject* f = start.Find(rest);
        return f && f->ActiveInHierarchy() && !f->_dead ? f : nullptr;
    };
    // A path starts at a root when one has that name.
    if (!rest.empty())
        for (const auto& r : _roots)
            if (!r->_dead && r->ActiveInHierarchy() && r->Name() == first)
                if (SceneObject* f = resolve(*r)) return f;
    // Each root offers its first active match for the first part. If the rest of the path does not
    // resolve below that match, the search moves on to the next root.
    for (const auto& r : _roots)
        if (SceneObject* s = FindActiveByName(*r, first))
            if (SceneObject* f = resolve(*s)) return f;
    return nullptr;
}

void Engine::AddModule(EngineModule& module) { _modules.push_back(&module); }
void Engine::RemoveModule(EngineModule& module) { std::erase(_modules, &module); }

void Engine::RegisterComponent(Component& c) {
    const uint32_t hooks = c._type->Hooks();
    if (hooks & kHookFrame) _frameList.push_back(&c);
    if (hooks & kHookPhysicsStep) _physicsList.push_back(&c);
    // A component with OnFrame but no OnFirstFrame still joins the pending list, because
    // RunFrameHooks waits for _firstFrameDone and RunFirstFrames is what sets it.
    if (hooks & (kHookFrame | kHookFirstFrame)) {
        c._firstFramePending = true;
        _firstFramePending.push_back(&c);
    } else {
        c._firstFrameDone = true;
    }
}

void Engine::RunCreateHooks(Component& c) {
    c._created = true;
    c.OnCreate();
    // If activation changes inside OnCreate, ActivationChanged may already have called OnActivate,
    // and _activeHooked prevents a second call.
    if (!c._dead && c._owner->_activeInHierarchy && !c._activeHooked) {
        c._activeHooked = true;
        c.OnActivate();
    }
}

void Engine::ActivationChanged(SceneObject& o, bool active) {
    // The size is read again on each turn because a hook may add components to the object.
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (!c._created || c._dead) continue;
        // Undoes the drop in RunFirstFrames: a component that was inactive then has neither flag
        // set and would otherwise never reach OnFrame.
        if (active && !c._firstFrameDone && !c._firstFramePending) {
            c._firstFramePending = true;
            _firstFramePending.push_back(&c);
        }
        if (active && !c._activeHooked) {
            c._activeHooked = true;
            c.OnActivate();
        } else if (!active && c._activeHooked) {
            c._activeHooked = false;
            c.OnDeactivate();
            c.StopAllTasks();
        }
    }
}

void Engine::RunStep(float frameSeconds) {
    if (frameSeconds < 0) frameSeconds = 0;
    ++_frameCount;
    _unscaledDeltaTime = frameSeconds;
    // At a time scale of 0.5, a frame of 0.1 s moves game time by 0.05 s and unscaled time by 0.1
    // s. The clocks advance before any hook or module runs, so all of them see the new time.
    _deltaTime = frameSeconds * _timeScale;
    _unscaledTime += frameSeconds;
    _gameTime += _deltaTime;
    _tasks.SetClocks(_gameTime, _unscaledTime);

    for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->BeforeFrame();
    RunPhysicsSteps();
    _walkingLists = true;
    RunFirstFrames();
    RunFrameHooks();
    _tasks.RunDue(_gameTime, _unscaledTime);
    // Lowered before AfterTasks, so a module that replaces a large tree there can have DestroyNow
    // free it immediately.
    _walkingLists = false;
    for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->AfterTasks();
    RemoveDestroyed();
    for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->EndOfFrame();
}

void Engine::Draw() {
    for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->Render();
}

void Engine::RunPhysicsSteps() {
    const double step = _settings.physicsStep;
    if (step <= 0) return;
    // Scaled time is gathered, so a time scale of 0 stops physics. With a step of 0.02, a frame of
    // 0.05 s runs two steps and carries 0.01 s over.
    _physicsAccumulator += _deltaTime;
    int steps = 0;
    // The small tolerance lets a sum that rounding left just under a full step still count. That
    // can take the accumulator slightly below zero, which the last line of the function resets.
    while (_physicsAccumulator + 1e-9 >= step && steps < _settings.maxStepsPerFrame) {
        _physicsAccumulator -= step;
        ++steps;
        _inPhysicsStep = true;
        // The count is fixed before the walk, so components added by a hook wait for the next
        // step.
        const size_t n = _physicsList.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = _physicsList[i];
            if (!c->_dead && !c->_destroyPending && c->IsActiveAndEnabled()) c->OnPhysicsStep();
        }
        for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->Simulate(static_cast<float>(step));
        _inPhysicsStep = false;
    }
    // A frame longer than the cap drops the rest rather than spiralling.
    if (_physicsAccumulator >= step) _physicsAccumulator = std::fmod(_physicsAccumulator, step);
    if (_physicsAccumulator < 0) _physicsAccumulator = 0;
}

void Engine::RunFirstFrames() {
    // Components of inactive objects leave the list; activation puts them
    // back (hidden debris pieces would otherwise be visited every frame).
    std::vector<Component*> kept;
    // The size is reread, so components created by an OnFirstFrame hook are handled in this same
    // pass and can get OnFrame in this frame.
    for (size_t i = 0; i < _firstFramePending.size(); ++i) {
        Component* c = _firstFramePending[i];
        if (c->_dead) continue;
        if (!c->_owner->ActiveInHierarchy()) {
            c->_firstFramePending = false;
            continue;
        }
        // Unlike those of inactive objects, disabled or not yet created components stay listed and
        // are tried again next frame.
        if (!c->_created || c->_destroyPending || !c->Enabled()) {
            kept.push_back(c);
            continue;
        }
        c->_firstFramePending = false;
        c->_firstFrameDone = true;
        if (c->_type->Hooks() & kHookFirstFrame) c->OnFirstFrame();
    }
    _firstFramePending.swap(kept);
}

void Engine::RunFrameHooks() {
    _inFramePhase = true;
    const size_t n = _frameList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _frameList[i];
        if (c->_firstFrameDone && !c->_dead && !c->_destroyPending && c->IsActiveAndEnabled()) c->OnFrame();
    }
    _inFramePhase = false;
}

void Engine::RemoveDestroyed() {
    // A hook that asks for DestroyNow meanwhile queues instead.
    const bool walking = _walkingLists;
    _walkingLists = true;
    RemoveQueued();
    _walkingLists = walking;
}

void Engine::RemoveQueued() {
    // Hooks may destroy more objects, which land in the emptied member queues while the local
    // copies are walked. The loop repeats until nothing is left, so they go in the same removal.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        std::vector<SceneObject*> objects;
        objects.swap(_destroyQueue);
        std::vector<Component*> components;
        components.swap(_componentDestroyQueue);

        std::vector<Component*> dying;
        // Components on a pending owner are left out here because the owner's own walk collects
        // them.
        for (Component* c : components)
            if (!c->_dead && !c->_owner->_destroyPending) dying.push_back(c);
        std::vector<SceneObject*> deadObjects;
        for (SceneObject* o : objects) {
            if (o->_dead) continue;
            std::vector<SceneObject*> stack{o};
            while (!stack.empty()) {
                SceneObject* cur = stack.back();
                stack.pop_back();
                // A parent and its child can both be queued. Whichever walk comes first marks the
                // child dead, and the other skips it, so it is counted and hooked once.
                if (cur->_dead) continue;
                cur->_dead = true;
                deadObjects.push_back(cur);
                for (auto& c : cur->_components) dying.push_back(c.get());
                // Pushed in reverse so that the stack yields children first to last.
                for (auto it = cur->_children.rbegin(); it != cur->_children.rend(); ++it) stack.push_back(it->get());
            }
        }
        // Hooks: OnDeactivate, then OnDestroyed; tasks end with their owner.
        for (Component* c : dying) {
            if (c->_dead) continue;
            if (c->_activeHooked) {
                c->_activeHooked = false;
                c->OnDeactivate();
            }
        }
        for (Component* c : dying) {
            if (c->_dead) continue;
            c->StopAllTasks();
            if (c->_created) c->OnDestroyed();
            // Stops tasks that OnDestroyed itself may have started, which would outlive their
            // owner.
            c->StopAllTasks();
            c->_dead = true;
        }
        // Must come before the erasures below, which free the components these lists still point
        // to.
        Compact();

        // Detach and free: components removed alone, then whole objects.
        for (Component* c : dying) {
            SceneObject* owner = c->_owner;
            if (owner->_dead) continue;
            std::erase_if(owner->_components, [c](const auto& p) { return p.get() == c; });
        }
        // Parents in the order their children were destroyed, not by address:
        // freeing frees ids, and the ids later objects get must not depend on
        // where the heap put things (a seed replays a run).
        std::vector<SceneObject*> parents;
        std::unordered_set<const SceneObject*> listed;
        bool rootsChanged = false;
        for (SceneObject* o : objects) {
            if (!o->_dead) continue;
            // A dead object under a dead parent is freed along with it, so just the surviving
            // parents need their child lists cleaned.
            if (o->_parent && !o->_parent->_dead) {
                if (listed.insert(o->_parent).second) parents.push_back(o->_parent);
            } else if (!o->_parent) {
                rootsChanged = true;
            }
        }
        _objectCount -= deadObjects.size();
        for (SceneObject* p : parents) std::erase_if(p->_children, [](const auto& ch) { return ch->_dead; });
        if (rootsChanged) std::erase_if(_roots, [](const auto& r) { return r->_dead; });
    }
}

void Engine::Compact() {
    auto dead = [](Component* c) { return c->_dead; };
    std::erase_if(_frameList, dead);
    std::erase_if(_physicsList, dead);
    std::erase_if(_firstFramePending, dead);
}

void Engine::Quit() {
    if (_quit) return;
    _quit = true;
    // Makes DestroyNow queue instead of freeing objects that the stack still points to.
    _walkingLists = true;  // the hooks below are called on a walk of every object
    for (const auto& r : _roots) {
        std::vector<SceneObject*> stack{r.get()};
        while (!stack.empty()) {
            SceneObject* cur = stack.back();
            stack.pop_back();
            for (auto& c : cur->_components)
                if (c->_created && !c->_dead) c->OnQuit();
            for (auto it = cur->_children.rbegin(); it != cur->_children.rend(); ++it) stack.push_back(it->get());
        }
    }
    _walkingLists = false;
    for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->OnQuit();
}

}  // namespace engine
