#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; the radius is scaled by the largest
// axis of the object's scale.
class SphereCollider : public Collider {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    static void DescribeFields(ComponentTypeBuilder<SphereCollider>& t);

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);

    ColliderGeometry Geometry() const override;

private:
    float _radius = 0.5f;
    Vec3 _center;
};

}  // namespace engine
