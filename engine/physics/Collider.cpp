/*
 * Tells the physics scene when a collider becomes active, changes, leaves or is destroyed, and
 * works out its attached body and world bounds. These methods only read _member, which links the
 * collider to the scene holding it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsMember.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/MeshGeometry.h"

namespace engine {

Collider::~Collider() {
    if (_member) _member->scene->ColliderDestroyed(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    GeometryChanged();
}

void Collider::GeometryChanged() {
    // A change made while inactive needs no report, since OnActivate makes one.
    if (!_inWorld) return;
    // A collider with a member reports to that member's scene, which need not be the current one.
    if (PhysicsScene* s = _member ? _member->scene : PhysicsScene::Current()) s->ColliderChanged(*this);
}

void Collider::OnActivate() {
    _inWorld = true;
    if (PhysicsScene* s = PhysicsScene::Current()) s->ColliderChanged(*this);
}

void Collider::OnDeactivate() {
    _inWorld = false;
    if (_member) _member->scene->ColliderLeft(*this);
}

RigidBody* Collider::AttachedBody() const {
    for (SceneObject* o = &Owner(); o; o = o->Parent())
        if (RigidBody* b = o->GetComponent<RigidBody>()) return b;
    return nullptr;
}

Bounds Collider::WorldBounds() const {
    const ColliderGeometry g = Geometry();
    const Mat4& m = Owner().LocalToWorld();
    switch (g.kind) {
        case ColliderKind::Box:
            return Bounds::FromCenterSize(g.center, g.size).Transformed(m);
        case ColliderKind::Sphere: {
            const Vec3 s = Owner().LossyScale();
            // The largest axis scale applies to the whole sphere: radius 0.5 at scale (1, -3, 2)
            // gives 1.5.
            const float r = std::fabs(g.radius) * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
            const Vec3 c = m.MultiplyPoint(g.center);
            return Bounds::FromMinMax(c - Vec3{r, r, r}, c + Vec3{r, r, r});
        }
        case ColliderKind::Mesh:
            return g.mesh ? g.mesh->LocalBounds().Transformed(m) : Bounds{};
    }
    return {};
}

}  // namespace engine
