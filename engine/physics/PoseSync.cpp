#include "engine/physics/PoseSync.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/ObjectTable.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMember.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SimulationWorld.h"

namespace engine {
namespace {

bool Near(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

bool Near(const Quat& a, const Quat& b, float eps = 1e-5f) {
    // q and -q are the same rotation.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return d >= 1.0f - eps;
}

}  // namespace

void PoseSync::SyncActors(bool outsideStep) {
    // Only queues changes; actors stay put until the flush after.
    for (size_t i = 0; i < _scene._actors.size(); ++i) {
        PhysicsActor& a = *_scene._actors[i];
        if (!a.object) continue;
        if (a.IsDynamic())
            SyncDynamic(a, outsideStep);
        else
            SyncGroup(a, outsideStep);
    }
    std::erase_if(_scene._disabled, [this](ObjectId id) {
        Collider* c = static_cast<Collider*>(ObjectTable::Current().Lookup(id));
        if (!c || !c->_inWorld || c->IsDestroyPending()) return true;
        if (!c->Enabled()) return false;
        _scene.QueueCollider(*c);
        return true;
    });
    // Every collider, in the order they were made, which is about the order
    // of their objects in memory: thousands of voxels are a sweep, not a
    // scatter. Fetched ahead; the loop waits on memory otherwise.
    const size_t n = _scene._members.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 12 < n) {
            const PhysicsMember& ahead = *_scene._members[i + 12];
            const auto* o = reinterpret_cast<const char*>(ahead.object);
            __builtin_prefetch(o + 64);
            __builtin_prefetch(o + 128);
            __builtin_prefetch(ahead.collider);
        }
        if (i + 24 < n) __builtin_prefetch(_scene._members[i + 24].get());
        CheckMember(*_scene._members[i]);
    }
}

void PoseSync::SyncGroup(PhysicsActor& a, bool outsideStep) {
    SceneObject* frame = static_cast<SceneObject*>(ObjectTable::Current().Lookup(a.frameId));
    if (!frame) {
        _scene.QueueMembers(a);
        return;
    }
    bool moved = false;
    if (frame->TransformVersion() != a.frameVersion) {
        const Vec3 p = frame->Position();
        const Quat r = frame->Rotation();
        const Vec3 s = frame->LossyScale();
        a.frameVersion = frame->TransformVersion();
        if (s != a.frameScale) {
            a.frameScale = s;
            _scene.QueueMembers(a);
        }
        if (p != a.framePosition || r != a.frameRotation) {
            a.framePosition = p;
            a.frameRotation = r;
            moved = true;
        }
    }
    if (moved) {
        // Bullet takes a kinematic body's velocity from this move at the step.
        a.object->setWorldTransform(_scene.ActorTransform(a));
        if (outsideStep) _scene._world->updateSingleAabb(a.object.get());
    }
}

void PoseSync::SyncDynamic(PhysicsActor& a, bool outsideStep) {
    if (!a.body) return;
    SceneObject& o = *a.frame;
    bool moved = false;
    Vec3 scale = a.frameScale;
    if (!o.Parent()) {
        moved = o.LocalPosition() != a.writtenPosition || o.LocalRotation() != a.writtenRotation;
        scale = o.LocalScale();
    } else if (o.TransformVersion() != a.frameVersion) {
        const btTransform& t = a.object->getWorldTransform();
        moved = !Near(o.Position(), FromBt(t.getOrigin())) || !Near(o.Rotation(), FromBt(t.getRotation()));
        scale = o.LossyScale();
        a.frameVersion = o.TransformVersion();
    }
    if (moved) {
        // Moved by the game: put the body there, keeping its velocity.
        const btTransform t = ToBt(o.Position(), o.Rotation());
        a.object->setWorldTransform(t);
        a.object->setInterpolationWorldTransform(t);
        a.object->activate(true);
        a.writtenPosition = o.LocalPosition();
        a.writtenRotation = o.LocalRotation();
        a.frameVersion = o.TransformVersion();
        if (outsideStep) _scene._world->updateSingleAabb(a.object.get());
    }
    if (scale != a.frameScale) {
        a.frameScale = scale;
        _scene.QueueMembers(a);
    }
}

void PoseSync::CheckMember(PhysicsMember& m) {
    Collider* c = m.collider;
    if (!c) return;
    const SceneObject& o = *m.object;
    bool changed;
    switch (m.depth) {
        case 0:
            changed = m.expectRoot && o.Parent() != nullptr;
            break;
        case 1:
            changed = o.Parent() != m.parent || o.LocalPosition() != m.localPosition ||
                      o.LocalRotation() != m.localRotation || o.LocalScale() != m.localScale;
            break;
        default: {
            changed = false;
            const SceneObject* p = o.Parent();
            for (const SceneObject* expected : m.chain) {
                if (p != expected) {
                    changed = true;
                    break;
                }
                p = p->Parent();
            }
            if (changed) break;
            const SceneObject& frame = *m.chain.back();
            const Quat toFrame = frame.Rotation().Inverse();
            changed = !Near(toFrame * (o.Position() - frame.Position()), m.relativePosition) ||
                      !Near(toFrame * o.Rotation(), m.relativeRotation) || !Near(o.LossyScale(), m.worldScale);
            break;
        }
    }
    // A collider being destroyed leaves at once: a piece released inside its
    // voxel in the same frame must not be pushed out by it.
    changed = changed || !c->Enabled() || c->IsDestroyPending();
    // The layer is rarely changed and looked at in turns: queries and trigger
    // reports read it live, only the collision filter lags a few steps.
    if (!changed && ((static_cast<unsigned>(m.listIndex) + _scene._stepCount) & 3u) == 0) changed = o.Layer() != m.layer;
    if (changed) _scene.QueueCollider(*c);
}

void PoseSync::WriteBack() {
    for (size_t i = 0; i < _scene._actors.size(); ++i) {
        PhysicsActor& a = *_scene._actors[i];
        if (!a.IsDynamic() || !a.body || !a.object || !a.object->isActive()) continue;
        const btTransform& t = a.object->getWorldTransform();
        const Vec3 p = FromBt(t.getOrigin());
        const Quat q = FromBt(t.getRotation());
        SceneObject& o = *a.frame;
        if (!o.Parent()) {
            o.SetLocalPose(p, q, o.LocalScale());
            a.writtenPosition = o.LocalPosition();
            a.writtenRotation = o.LocalRotation();
        } else {
            o.SetPosition(p);
            o.SetRotation(q);
            (void)o.LocalToWorld();  // read now so a later move by the game shows in the version
            a.frameVersion = o.TransformVersion();
        }
    }
}

}  // namespace engine
