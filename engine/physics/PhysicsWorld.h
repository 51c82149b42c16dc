#pragma once
// The physics of one Engine: an engine module that runs a Bullet world at
// every fixed step. Each step, in order: pending changes (new, removed and
// resized colliders and bodies) are applied, kinematic bodies and static
// colliders take their objects' world poses, the world is stepped, dynamic
// bodies write their poses back to their objects, and OnTriggerBegin runs for
// every trigger contact that began in the step.
//
// Make it after the Engine and destroy it before; colliders and bodies made
// earlier are picked up. Queries see colliders at the poses of the last step,
// plus those added since at their pose when added. A collider disabled,
// deactivated or marked for destruction is out of contacts and queries at
// once; a change of its object's layer reaches them within a few steps (at
// once when the layer leaves a query's mask).
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerQuery.h"

namespace engine {

class Collider;
class Engine;
class PhysicsScene;

// Sizes of the world, for tests and benchmarks.
struct PhysicsCounts {
    int colliders = 0;        // colliders in the world
    int dynamicBodies = 0;    // simulated bodies
    int solverBodies = 0;     // bodies the solver sees (compounds count once)
};

class PhysicsWorld final : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine, const PhysicsSettings& settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine, or none.
    static PhysicsWorld* Current();

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    const PhysicsSettings& Settings() const;

    // The collision matrix: whether colliders on these two layers touch
    // (contacts and trigger contacts alike). All pairs do by default.
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 LayerMask mask, TriggerQuery triggers);
    // Every collider the ray hits, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       LayerMask mask, TriggerQuery triggers);
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                      LayerMask mask, TriggerQuery triggers);
    bool ComputePenetration(const Collider& a, const Vec3& positionA, const Quat& rotationA, const Collider& b,
                            const Vec3& positionB, const Quat& rotationB, Vec3& direction, float& distance);

    // Applies pending changes and reads every kinematic and static pose now,
    // for queries right after moving objects.
    void SyncTransforms();
    // Builds what was added, removed or changed since the last step now
    // (steps and queries do this first anyway).
    void ApplyPendingChanges();
    PhysicsCounts Counts();

    void Simulate(float stepSeconds) override;

private:
    friend class PhysicsScene;

    Engine* _engine;
    std::unique_ptr<PhysicsScene> _scene;
};

}  // namespace engine
