#pragma once
// Base of the collider components. A collider belongs to the nearest
// RigidBody on its own object or above it; without one it is a static
// collider that follows its object's world pose at every physics step.
// Adding, removing, resizing or re-flagging a collider takes effect at the
// next physics step or query; a collider marked for destruction is out of
// contacts and queries at once.
#include "engine/core/Component.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/core/Bounds.h"

namespace engine {

class PhysicsMember;
class PhysicsScene;
class RigidBody;
template <typename T>
class ComponentTypeBuilder;

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports contacts (OnTriggerBegin) but does not push anything.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);

    // The shape in the object's local space.
    virtual ColliderGeometry Geometry() const = 0;
    // The nearest body on this object or above it, or none.
    RigidBody* AttachedBody() const;
    // World-space box around the collider at its object's current pose.
    Bounds WorldBounds() const;

    void OnActivate() override;
    void OnDeactivate() override;

protected:
    // Subclasses call this when their shape changes.
    void GeometryChanged();
    template <typename T>
    static void DescribeColliderFields(ComponentTypeBuilder<T>& t) {
        t.template Property<bool>("isTrigger", &T::IsTrigger, &T::SetIsTrigger);
    }

private:
    friend class PhysicsScene;
    friend class ActorBuilder;
    friend class PoseSync;

    bool _isTrigger = false;
    bool _inWorld = false;  // active in the hierarchy (between OnActivate and OnDeactivate)
    bool _queued = false;   // waiting in the physics scene's change list
    PhysicsMember* _member = nullptr;
};

}  // namespace engine
