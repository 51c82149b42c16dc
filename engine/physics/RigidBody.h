#pragma once
// A body that the physics world moves. Dynamic (the default) it falls under
// gravity, takes impulses and contacts, and drives its scene object's world
// pose after every physics step. Kinematic it is moved only by its object
// (and the object's parents): its colliders follow the object's world pose,
// read at every physics step, and push dynamic bodies without being pushed.
// The colliders of a body are those on its object and on children that have
// no body of their own. A body added or switched at run time takes effect at
// the next physics step or query; velocity and impulses given before then
// are kept.
#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace engine {

class PhysicsActor;
class PhysicsScene;
template <typename T>
class ComponentTypeBuilder;

class RigidBody : public Component {
public:
    static constexpr const char* kTypeName = "RigidBody";
    static void DescribeFields(ComponentTypeBuilder<RigidBody>& t);

    ~RigidBody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);

    // World-space velocities; a kinematic body reports how its object moved
    // in the last step.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;  // radians per second about each world axis
    void SetAngularVelocity(Vec3 velocity);

    // An instant change of momentum: the velocity changes by impulse / mass.
    // Nothing happens to a kinematic body.
    void AddImpulse(const Vec3& impulse);

    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class PhysicsScene;
    friend class ActorBuilder;
    friend class PoseSync;
    void Changed();

    float _mass = 1.0f;
    bool _kinematic = false;
    bool _useGravity = true;
    bool _inWorld = false;
    bool _queued = false;
    int _boundAs = 0;  // how the scene last bound it: 0 not, 1 kinematic, 2 dynamic
    // Held here while the body is not simulated (kinematic, or not yet added).
    Vec3 _velocity;
    Vec3 _angularVelocity;
    PhysicsActor* _actor = nullptr;  // the simulated body, when dynamic
};

}  // namespace engine
