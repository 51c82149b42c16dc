/*
 * Keeps a body's settings and velocities and reports changes to the PhysicsScene. The property
 * setters store the value first and then call Changed, which passes it on only between OnActivate
 * and OnDeactivate. Velocities are read from and written to the Bullet object while _actor has
 * one; without it, a dynamic body uses the stored fields and a kinematic one asks
 * PhysicsScene::KinematicVelocity.
 */
#include "engine/physics/RigidBody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

void RigidBody::DescribeFields(ComponentTypeBuilder<RigidBody>& t) {
    t.Property("mass", &RigidBody::Mass, &RigidBody::SetMass);
    t.Property("isKinematic", &RigidBody::IsKinematic, &RigidBody::SetKinematic);
    t.Property("useGravity", &RigidBody::UseGravity, &RigidBody::SetUseGravity);
}

RigidBody::~RigidBody() {
    if (_actor) _actor->scene->BodyDestroyed(*this);
}

void RigidBody::Changed() {
    // Outside the world there is nothing to update: OnActivate hands the body over later with
    // whatever the fields hold by then.
    if (!_inWorld) return;
    if (PhysicsScene* s = _actor ? _actor->scene : PhysicsScene::Current()) s->BodyChanged(*this);
}

void RigidBody::SetMass(float mass) {
    if (mass == _mass) return;
    _mass = mass;
    Changed();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == _kinematic) return;
    _kinematic = kinematic;
    Changed();
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (useGravity == _useGravity) return;
    _useGravity = useGravity;
    Changed();
}

void RigidBody::OnActivate() {
    _inWorld = true;
    if (PhysicsScene* s = PhysicsScene::Current()) s->BodyChanged(*this);
}

void RigidBody::OnDeactivate() {
    _inWorld = false;
    if (PhysicsScene* s = _actor ? _actor->scene : PhysicsScene::Current()) s->BodyLeft(*this);
}

Vec3 RigidBody::Velocity() const {
    if (_actor && _actor->object) return FromBt(_actor->object->getLinearVelocity());
    if (_kinematic) return PhysicsScene::KinematicVelocity(*this).first;
    return _velocity;
}

void RigidBody::SetVelocity(Vec3 velocity) {
    _velocity = velocity;
    if (_actor && _actor->object) {
        _actor->object->setLinearVelocity(ToBt(velocity));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no effect.
        _actor->object->activate(true);
    }
}

Vec3 RigidBody::AngularVelocity() const {
    if (_actor && _actor->object) return FromBt(_actor->object->getAngularVelocity());
    if (_kinematic) return PhysicsScene::KinematicVelocity(*this).second;
    return _angularVelocity;
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    _angularVelocity = velocity;
    if (_actor && _actor->object) {
        _actor->object->setAngularVelocity(ToBt(velocity));
        _actor->object->activate(true);
    }
}

void RigidBody::AddImpulse(const Vec3& impulse) {
    if (_kinematic) return;
    // Bullet gives bodies it must not move an inverse mass of zero, and an impulse would do
    // nothing to them.
    if (_actor && _actor->object && _actor->object->getInvMass() > 0.0f) {
        _actor->object->applyCentralImpulse(ToBt(impulse));
        _actor->object->activate(true);
        return;
    }
    // Not simulated yet (added this frame): the body starts with it.
    const float mass = _mass > 0.0f ? _mass : 1e-6f;
    // An impulse of 10 on a mass of 2 adds 5; a mass of zero or less counts as 1e-6, so the
    // division stays finite.
    _velocity += impulse / mass;
}

}  // namespace engine
