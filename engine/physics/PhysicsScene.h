#pragma once
// The Bullet side of a PhysicsWorld: the Bullet world, the actors (Bullet
// bodies) and members (colliders) it is made of, and the bookkeeping that
// keeps them in step with the scene objects.
//
// Components report changes (added, removed, resized, switched); the scene
// queues them and applies them in Flush, which runs before every step and
// query, so that a burst of additions builds each Bullet body once, at its
// final pose. Members hold the collider pointer only while the collider is
// in the world; everything longer-lived is an ObjectId.
#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/ActorBuilder.h"
#include "engine/physics/ColliderShapeBuilder.h"
#include "engine/physics/MeshShapeCache.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PoseSync.h"
#include "engine/physics/Recycler.h"
#include "engine/physics/TriggerTracker.h"

class btBoxShape;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionShape;
class btConstraintSolver;
class btRigidBody;
class btOverlapFilterCallback;

namespace engine {
class LayeredBroadphase;
class SimulationWorld;
}  // namespace engine

namespace engine {

class Collider;
class Engine;
class PhysicsMember;
class RigidBody;
class SceneObject;
struct PhysicsCounts;

class PhysicsScene {
public:
    PhysicsScene(Engine& engine, const PhysicsSettings& settings);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The scene of the running engine's world, or none.
    static PhysicsScene* Current();

    // From the components.
    void ColliderChanged(Collider& collider);
    void ColliderLeft(Collider& collider);
    void ColliderDestroyed(Collider& collider);
    void BodyChanged(RigidBody& body);
    void BodyLeft(RigidBody& body);
    void BodyDestroyed(RigidBody& body);

    void Flush();
    void Step(float seconds);
    void SyncTransforms();

    const PhysicsSettings& Settings() const { return _settings; }
    void SetGravity(const Vec3& gravity);
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    PhysicsCounts Counts();

    SimulationWorld& World() { return *_world; }
    btCollisionDispatcher& Dispatcher() { return *_dispatcher; }
    MeshShapeCache& Meshes() { return _meshes; }
    ColliderShapeBuilder& Shapes() { return _shapes; }

    // Whether a query with this mask and trigger rule sees the member now.
    static bool Visible(const PhysicsMember& member, LayerMask mask, bool ignoreTriggers);
    // Linear and angular velocity of a kinematic body's colliders in the last step.
    static std::pair<Vec3, Vec3> KinematicVelocity(const RigidBody& body);

private:
    friend class ActorBuilder;
    friend class PoseSync;
    struct Target;

    // Flush stages.
    void RemoveOrphans();
    void ApplyBodies();
    void ApplyColliders();
    void ApplyActors();
    bool HasPendingWork() const;

    void Bind(Collider& collider);
    void Orphan(PhysicsMember& member);
    void QueueCollider(Collider& collider);
    void QueueSubtreeColliders(SceneObject& root, const RigidBody* owner);
    void QueueMembers(PhysicsActor& actor);
    void QueueActor(PhysicsActor& actor);
    RigidBody* NearestBody(SceneObject& object) const;
    static RigidBody* BodyOn(const SceneObject& object);  // in the world, not being destroyed

    PhysicsMember& NewMember(Collider& collider);
    void DeleteMember(PhysicsMember& member);
    void Attach(PhysicsMember& member, PhysicsActor& actor);
    void Detach(PhysicsMember& member);
    PhysicsActor& GroupActor(const ActorKey& key, SceneObject& frame);
    PhysicsActor& DynamicActor(RigidBody& body);
    void DestroyActor(PhysicsActor& actor);
    void ReadFramePose(PhysicsActor& actor, SceneObject& frame);
    btTransform ActorTransform(const PhysicsActor& actor) const;

    void SaveVelocity(PhysicsActor& actor);

    Engine& _engine;
    PhysicsSettings _settings;
    std::array<LayerMask, 32> _layerMatrix;

    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<LayeredBroadphase> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<SimulationWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;

    // Declared before what they hand out, so they outlive it.
    Recycler<btRigidBody> _bodyMemory;
    Recycler<btBoxShape> _boxMemory;
    Recycler<PhysicsActor> _actorMemory;
    Recycler<PhysicsMember> _memberMemory;
    MeshShapeCache _meshes;
    ColliderShapeBuilder _shapes{_meshes, &_boxMemory};
    TriggerTracker _triggers;

    std::vector<std::unique_ptr<PhysicsActor>> _actors;
    std::vector<std::unique_ptr<PhysicsMember>> _members;
    std::unordered_map<ActorKey, PhysicsActor*, ActorKeyHash> _groups;

    std::vector<ObjectId> _queuedColliders, _queuedBodies;
    std::vector<PhysicsActor*> _queuedActors;
    std::vector<PhysicsMember*> _orphans;
    std::vector<ObjectId> _disabled;  // colliders in the world but disabled
    // Shapes replaced during a flush, freed at its end (a Bullet body may
    // still point at one until its actor is rebuilt).
    std::vector<std::unique_ptr<btCollisionShape>> _retired;
    std::vector<std::unique_ptr<btRigidBody>> _dyingBodies;
    std::vector<SceneObject*> _scratchObjects;
    bool _flushing = false;
    unsigned _stepCount = 0;
    ActorBuilder _builder{*this};
    PoseSync _poses{*this};
};

}  // namespace engine
