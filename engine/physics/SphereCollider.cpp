/*
 * Stores a sphere's radius and center, exposes them as properties after the shared collider
 * fields, and packs them into a ColliderGeometry. Setters skip equal values and store before
 * calling GeometryChanged, so Geometry already returns the new values by then.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentTypeBuilder.h"

namespace engine {

void SphereCollider::DescribeFields(ComponentTypeBuilder<SphereCollider>& t) {
    DescribeColliderFields(t);
    t.Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
    t.Property("center", &SphereCollider::Center, &SphereCollider::SetCenter);
}

void SphereCollider::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    GeometryChanged();
}

void SphereCollider::SetCenter(Vec3 center) {
    if (center == _center) return;
    _center = center;
    GeometryChanged();
}

ColliderGeometry SphereCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderKind::Sphere;
    g.radius = _radius;
    g.center = _center;
    return g;
}

}  // namespace engine
