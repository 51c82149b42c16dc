#pragma once
// A subsystem that takes part in the frame loop (physics, input, scene
// loading, stores, rendering). Modules are called in the order they were
// added, at these points of a frame:
//   BeforeFrame   input and user-interface events
//   Simulate      after each fixed step's OnPhysicsStep hooks
//   AfterTasks    after the frame tasks (scene-load progress and activation)
//   EndOfFrame    after destroyed objects were removed (stores write here)
//   Render        last
namespace engine {

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void BeforeFrame() {}
    virtual void Simulate(float /*stepSeconds*/) {}
    virtual void AfterTasks() {}
    virtual void EndOfFrame() {}
    virtual void Render() {}
    virtual void OnQuit() {}
};

}  // namespace engine
