#pragma once
// A collider made from a triangle mesh. Not convex, it is the mesh's
// surface: rays report the triangle and texture coordinate they hit, and it
// can only be static or kinematic (on a moving body its convex hull is used,
// with a warning). Convex, it is the mesh's convex hull.
#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class MeshGeometry;

class MeshCollider : public Collider {
public:
    static constexpr const char* kTypeName = "MeshCollider";
    static void DescribeFields(ComponentTypeBuilder<MeshCollider>& t);

    const std::shared_ptr<const MeshGeometry>& GetMesh() const { return _mesh; }
    std::shared_ptr<const MeshGeometry> GetMeshCopy() const { return _mesh; }
    // The mesh must not change while a collider uses it; set it again after
    // editing its data.
    void SetMesh(std::shared_ptr<const MeshGeometry> mesh);
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

    ColliderGeometry Geometry() const override;

private:
    std::shared_ptr<const MeshGeometry> _mesh;
    bool _convex = false;
};

}  // namespace engine
