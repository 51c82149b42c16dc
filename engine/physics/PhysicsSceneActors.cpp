// PhysicsScene: how colliders become members of actors (a body of its own,
// or a region of a static or kinematic group) and how actors are made and
// taken down. The queues and the step are in PhysicsScene.cpp.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/ActorPairFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMember.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SimulationWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// A region of a group holds colliders within about this many of their own
// sizes along each axis: small enough that a piece of debris touching the
// target meets a few dozen boxes, not thousands (Bullet walks every child of
// a compound for each pair it is in), large enough that a spinning target is
// a handful of bodies.
constexpr float kRegionSpan = 6.0f;

int RegionIndex(float coordinate, float edge) {
    const float c = std::floor(coordinate / edge);
    return static_cast<int>(std::clamp(c, -1.0e9f, 1.0e9f));
}

float ShapeExtent(const PhysicsMember& m) {
    switch (m.kind) {
        case ColliderKind::Box: return 2.0f * MaxComponent(m.halfExtents);
        case ColliderKind::Sphere: return 2.0f * m.radius;
        case ColliderKind::Mesh: {
            btVector3 lo, hi;
            m.shape->getAabb(btTransform::getIdentity(), lo, hi);
            return MaxComponent(FromBt(hi - lo));
        }
    }
    return 1.0f;
}

}  // namespace

PhysicsMember& PhysicsScene::NewMember(Collider& c) {
    std::unique_ptr<PhysicsMember> owned(_memberMemory.Make());
    PhysicsMember& m = *owned;
    m.scene = this;
    m.collider = &c;
    m.object = &c.Owner();
    m.colliderId = c.Id();
    m.listIndex = static_cast<int>(_members.size());
    _members.push_back(std::move(owned));
    c._member = &m;
    return m;
}

void PhysicsScene::DeleteMember(PhysicsMember& m) {
    if (m.shape) _retired.push_back(std::move(m.shape));
    const size_t i = static_cast<size_t>(m.listIndex);
    std::swap(_members[i], _members.back());
    _members[i]->listIndex = static_cast<int>(i);
    _memberMemory.Recycle(_members.back().release());
    _members.pop_back();
}

void PhysicsScene::Orphan(PhysicsMember& m) {
    if (m.collider) m.collider->_member = nullptr;
    m.collider = nullptr;
    _orphans.push_back(&m);
}

void PhysicsScene::Bind(Collider& c) {
    SceneObject& o = c.Owner();
    if (!c._inWorld || !c.Enabled() || c.IsDestroyPending() || o.IsDestroyPending()) {
        if (c._member) Orphan(*c._member);
        // Nothing tells when it is enabled again: watch it.
        if (c._inWorld && !c.Enabled() && !c.IsDestroyPending()) _disabled.push_back(c.Id());
        return;
    }
    RigidBody* body = NearestBody(o);
    const bool dynamicBody = body && body->_actor;
    const bool solidOnDynamic = dynamicBody && !c._isTrigger;

    // The object whose pose the collider's actor takes: a dynamic body's own
    // object (its solids, and its triggers as a follower), else the parent
    // of whatever moves the collider, so siblings share it.
    SceneObject* frame;
    if (dynamicBody) {
        frame = &body->Owner();
    } else {
        SceneObject* mover = body ? &body->Owner() : &o;
        frame = mover->Parent() ? mover->Parent() : mover;
    }

    PhysicsMember& m = c._member ? *c._member : NewMember(c);
    if (m.actor) Detach(m);
    if (m.shape) _retired.push_back(std::move(m.shape));
    const Vec3 scale = o.LossyScale();
    btVector3 center;
    if (!_shapes.Build(c.Geometry(), scale, solidOnDynamic, m, center)) {
        Orphan(m);
        return;
    }
    m.trigger = c._isTrigger;
    m.layer = o.Layer();
    m.bodyId = body ? body->Id() : ObjectId{};
    m.worldScale = scale;
    m.localPosition = o.LocalPosition();
    m.localRotation = o.LocalRotation();
    m.localScale = o.LocalScale();

    const Quat toFrame = frame->Rotation().Inverse();
    m.relativePosition = toFrame * (o.Position() - frame->Position());
    m.relativeRotation = (toFrame * o.Rotation()).Normalized();
    m.local = btTransform(ToBt(m.relativeRotation), ToBt(m.relativePosition)) *
              btTransform(btQuaternion::getIdentity(), center);
    m.chain.clear();
    for (SceneObject* p = &o; p != frame; p = p->Parent()) m.chain.push_back(p->Parent());
    m.depth = static_cast<int>(m.chain.size());
    m.parent = o.Parent();
    m.expectRoot = frame == &o && !dynamicBody;

    PhysicsActor* actor;
    if (solidOnDynamic) {
        actor = body->_actor;
    } else {
        ActorKey key;
        key.frame = frame->Id();
        key.trigger = m.trigger;
        key.layer = static_cast<std::uint8_t>(m.layer & 31);
        if (_settings.grouping == KinematicGrouping::PerCollider || m.concave) {
            key.single = c.Id();
        } else {
            const float span = std::max(ShapeExtent(m) * kRegionSpan, 1e-3f);
            const int exponent = std::clamp(static_cast<int>(std::ceil(std::log2(span))), -40, 40);
            const float edge = std::ldexp(1.0f, exponent);
            const btVector3& at = m.local.getOrigin();
            key.cellExponent = static_cast<std::int8_t>(exponent);
            key.cx = RegionIndex(at.x(), edge);
            key.cy = RegionIndex(at.y(), edge);
            key.cz = RegionIndex(at.z(), edge);
        }
        actor = &GroupActor(key, *frame);
    }
    Attach(m, *actor);
}

void PhysicsScene::Attach(PhysicsMember& m, PhysicsActor& a) {
    m.actor = &a;
    m.childIndex = static_cast<int>(a.members.size());
    if (a.compound) a.compound->addChildShape(m.local, m.shape.get());
    a.members.push_back(&m);
    QueueActor(a);
}

void PhysicsScene::Detach(PhysicsMember& m) {
    PhysicsActor& a = *m.actor;
    const size_t i = static_cast<size_t>(m.childIndex);
    // Both lists move their last entry into the gap.
    if (a.compound) a.compound->removeChildShapeByIndex(static_cast<int>(i));
    a.members[i] = a.members.back();
    a.members[i]->childIndex = static_cast<int>(i);
    a.members.pop_back();
    m.actor = nullptr;
    m.childIndex = -1;
    QueueActor(a);
}

PhysicsActor& PhysicsScene::GroupActor(const ActorKey& key, SceneObject& frame) {
    if (auto it = _groups.find(key); it != _groups.end()) return *it->second;
    std::unique_ptr<PhysicsActor> owned(_actorMemory.Make());
    PhysicsActor& a = *owned;
    a.scene = this;
    a.kind = PhysicsActor::Kind::Group;
    a.key = key;
    a.frame = &frame;
    a.frameId = frame.Id();
    if (key.single.IsNone()) a.compound = std::make_unique<btCompoundShape>(true, 32);
    ReadFramePose(a, frame);
    a.listIndex = static_cast<int>(_actors.size());
    _actors.push_back(std::move(owned));
    _groups.emplace(key, &a);
    return a;
}

PhysicsActor& PhysicsScene::DynamicActor(RigidBody& body) {
    std::unique_ptr<PhysicsActor> owned(_actorMemory.Make());
    PhysicsActor& a = *owned;
    a.scene = this;
    a.kind = PhysicsActor::Kind::Dynamic;
    a.body = &body;
    a.frame = &body.Owner();
    a.frameId = a.frame->Id();
    ReadFramePose(a, *a.frame);
    a.listIndex = static_cast<int>(_actors.size());
    _actors.push_back(std::move(owned));
    body._actor = &a;
    QueueActor(a);
    return a;
}

void PhysicsScene::ReadFramePose(PhysicsActor& a, SceneObject& frame) {
    a.framePosition = frame.Position();
    a.frameRotation = frame.Rotation();
    a.frameScale = frame.LossyScale();
    a.frameVersion = frame.TransformVersion();
    a.writtenPosition = frame.LocalPosition();
    a.writtenRotation = frame.LocalRotation();
    a.poseRead = true;
}

btTransform PhysicsScene::ActorTransform(const PhysicsActor& a) const {
    if (a.IsDynamic() && a.object) return a.object->getWorldTransform();
    btTransform t = ToBt(a.framePosition, a.frameRotation);
    if (!a.IsDynamic() && !a.compound && !a.members.empty()) t = t * a.members.front()->local;
    return t;
}



void PhysicsScene::DestroyActor(PhysicsActor& a) {
    for (PhysicsMember* m : a.members) {
        m->actor = nullptr;
        m->childIndex = -1;
        if (m->collider) QueueCollider(*m->collider);
    }
    a.members.clear();
    if (a.inWorld) {
        // Taken out of the world with the others of this flush; until then
        // it names no actor, so new pairs with it are turned down.
        a.object->setUserPointer(nullptr);
        _dyingBodies.push_back(std::move(a.object));
        if (a.compound) _retired.push_back(std::move(a.compound));
        if (a.emptyShape) _retired.push_back(std::move(a.emptyShape));
    }
    if (a.kind == PhysicsActor::Kind::Group) _groups.erase(a.key);
    if (a.body) a.body->_actor = nullptr;
    const size_t i = static_cast<size_t>(a.listIndex);
    std::swap(_actors[i], _actors.back());
    _actors[i]->listIndex = static_cast<int>(i);
    _actorMemory.Recycle(_actors.back().release());
    _actors.pop_back();
}

void PhysicsScene::SaveVelocity(PhysicsActor& a) {
    if (!a.body || !a.object) return;
    a.body->_velocity = FromBt(a.object->getLinearVelocity());
    a.body->_angularVelocity = FromBt(a.object->getAngularVelocity());
}

}  // namespace engine
