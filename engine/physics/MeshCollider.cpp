/*
 * Holds a shared mesh and a convex flag, and hands both out as plain geometry for the shape
 * builder.
 */
#include "engine/physics/MeshCollider.h"

#include <type_traits>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/MeshGeometry.h"

namespace engine {
namespace {

// The mesh is an authored field once meshes load by resource path.
template <typename M>
void DescribeMeshField(ComponentTypeBuilder<MeshCollider>& t) {
    // The check depends on the template parameter, so the property line is not instantiated when
    // the mesh type does not derive from Asset.
    if constexpr (std::is_base_of_v<Asset, M>)
        t.template Property<std::shared_ptr<const M>>("mesh", &MeshCollider::GetMeshCopy, &MeshCollider::SetMesh);
}

}  // namespace

void MeshCollider::DescribeFields(ComponentTypeBuilder<MeshCollider>& t) {
    DescribeColliderFields(t);
    t.Property("convex", &MeshCollider::Convex, &MeshCollider::SetConvex);
    DescribeMeshField<MeshGeometry>(t);
}

void MeshCollider::SetMesh(std::shared_ptr<const MeshGeometry> mesh) {
    // Unlike SetConvex, this reports a change even for the same mesh; a null mesh makes
    // ColliderShapeBuilder::Build return false.
    _mesh = std::move(mesh);
    GeometryChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == _convex) return;
    _convex = convex;
    GeometryChanged();
}

ColliderGeometry MeshCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderKind::Mesh;
    g.mesh = _mesh;
    g.convex = _convex;
    return g;
}

}  // namespace engine
