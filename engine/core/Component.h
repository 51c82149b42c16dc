#pragma once
// A component: behaviour attached to one scene object, called by the engine
// through the lifecycle hooks below. The contract game code relies on:
// - OnCreate runs inside the call that creates the component (AddComponent,
//   or a template copy: after the whole copy is built and findable, in tree
//   order). OnActivate follows at once when the object is active in the
//   hierarchy, and again at every later activation; OnDeactivate runs when it
//   stops being active (own flag or a parent's) and before OnDestroyed.
// - OnFirstFrame runs once, in the first frame phase in which the component
//   is active, before its first OnFrame; a component created during a frame's
//   frame phase gets it in the next frame.
// - Within a phase components run in the order in which they were created.
// - Destroying takes effect at the end of the frame; until then the object
//   stays readable and counted among its parent's children.
#include <cstdint>
#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Collider;
class ComponentType;
struct TemplateCopier;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *_owner; }
    const ComponentType& Type() const { return *_type; }

    // A disabled component gets no frame or physics-step hooks.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    // Active in the hierarchy and enabled.
    bool IsActiveAndEnabled() const;
    bool IsDestroyPending() const { return _destroyPending; }

    // Starts a frame task owned by this component; its first step runs now.
    // A component whose object is inactive cannot start tasks (none handle).
    TaskHandle StartTask(FrameTask task);
    void StopAllTasks();

    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerBegin(Collider& /*other*/) {}
    virtual void OnDestroyed() {}
    virtual void OnQuit() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class TaskScheduler;
    friend class ObjectTemplate;
    friend struct TemplateCopier;

    SceneObject* _owner = nullptr;
    const ComponentType* _type = nullptr;
    std::vector<uint32_t> _tasks;  // scheduler records owned by this component
    bool _enabled = true;
    bool _created = false;      // OnCreate has run
    bool _activeHooked = false; // OnActivate ran without a matching OnDeactivate
    bool _firstFrameDone = false;
    bool _firstFramePending = false;  // in the engine's first-frame list
    bool _destroyPending = false;
    bool _dead = false;         // being removed; lists drop it
};

}  // namespace engine
