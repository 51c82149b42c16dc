#pragma once
// Bullet's view of one mesh, shared by every collider made from it: the
// triangle tree for non-convex colliders and the hull points for convex ones.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

class MeshGeometry;

class MeshShapeData {
public:
    explicit MeshShapeData(std::shared_ptr<const MeshGeometry> mesh);
    ~MeshShapeData();
    MeshShapeData(const MeshShapeData&) = delete;
    MeshShapeData& operator=(const MeshShapeData&) = delete;

    const MeshGeometry& GetMesh() const { return *_mesh; }
    bool HasTriangles() const { return !_indices.empty(); }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    // Corner k (0..2) of a triangle, in the mesh's space.
    btVector3 Corner(int triangle, int k) const;
    // The uv at a point given by its barycentric weights; zero without uvs.
    Vec2 UvAt(int triangle, const btVector3& weights) const;
    // Built on first use.
    btBvhTriangleMeshShape* TriangleTree();
    const std::vector<btVector3>& HullPoints();

private:
    std::shared_ptr<const MeshGeometry> _mesh;  // read for uvs at ray hits
    std::vector<float> _vertices;       // copies: Bullet keeps pointers into them
    std::vector<int> _indices;
    std::vector<Vec2> _uvs;
    std::unique_ptr<btTriangleIndexVertexArray> _triangles;
    std::unique_ptr<btBvhTriangleMeshShape> _tree;
    std::vector<btVector3> _hull;
    bool _hullBuilt = false;
};

}  // namespace engine
