#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, both in the object's local space.
class BoxCollider : public Collider {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void DescribeFields(ComponentTypeBuilder<BoxCollider>& t);

    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);

    ColliderGeometry Geometry() const override;

private:
    Vec3 _size{1, 1, 1};
    Vec3 _center;
};

}  // namespace engine
