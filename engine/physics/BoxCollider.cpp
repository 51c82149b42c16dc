/*
 * Keeps a box's size and centre as component properties and hands them out as plain geometry.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentTypeBuilder.h"

namespace engine {

void BoxCollider::DescribeFields(ComponentTypeBuilder<BoxCollider>& t) {
    DescribeColliderFields(t);
    t.Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
    t.Property("center", &BoxCollider::Center, &BoxCollider::SetCenter);
}

void BoxCollider::SetSize(Vec3 size) {
    // An equal value returns before GeometryChanged, so writing the same size again does not
    // report the collider as changed.
    if (size == _size) return;
    _size = size;
    GeometryChanged();
}

void BoxCollider::SetCenter(Vec3 center) {
    if (center == _center) return;
    _center = center;
    GeometryChanged();
}

ColliderGeometry BoxCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderKind::Box;
    g.size = _size;
    g.center = _center;
    return g;
}

}  // namespace engine
