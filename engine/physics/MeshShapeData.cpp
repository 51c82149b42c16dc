/*
 * Copies a mesh into the flat float and int arrays Bullet reads, then derives a triangle tree or
 * hull points from them on first request. The tree points straight into those arrays, so they must
 * not change or move once it is built.
 */
#include "engine/physics/MeshShapeData.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "engine/core/MeshGeometry.h"
#include "engine/physics/RayTriangle.h"

namespace engine {

MeshShapeData::MeshShapeData(std::shared_ptr<const MeshGeometry> mesh) : _mesh(std::move(mesh)) {
    const auto& positions = _mesh->Positions();
    _vertices.reserve(positions.size() * 3);
    for (const Vec3& p : positions) {
        _vertices.push_back(p.x);
        _vertices.push_back(p.y);
        _vertices.push_back(p.z);
    }
    const auto& indices = _mesh->Indices();
    // A trailing partial triangle is dropped: 8 indices keep 6, two triangles.
    _indices.assign(indices.begin(), indices.end() - static_cast<long>(indices.size() % 3));
    // Kept only with one uv per vertex, since UvAt indexes them by vertex number.
    if (_mesh->Uvs().size() == positions.size()) _uvs = _mesh->Uvs();
}

// Triangle 2, corner 1 reads _indices[7]; the vertex's x lies at three times that number. The
// arguments are not range checked.
btVector3 MeshShapeData::Corner(int triangle, int k) const {
    const size_t v = static_cast<size_t>(_indices[static_cast<size_t>(triangle * 3 + k)]) * 3;
    return {_vertices[v], _vertices[v + 1], _vertices[v + 2]};
}

Vec2 MeshShapeData::UvAt(int triangle, const btVector3& w) const {
    if (_uvs.empty() || triangle < 0 || triangle >= TriangleCount()) return {};
    const auto uv = [&](int k) { return _uvs[static_cast<size_t>(_indices[static_cast<size_t>(triangle * 3 + k)])]; };
    return InterpolateUv(uv(0), uv(1), uv(2), {w[0], w[1], w[2]});
}

MeshShapeData::~MeshShapeData() = default;

btBvhTriangleMeshShape* MeshShapeData::TriangleTree() {
    if (_tree || _indices.empty()) return _tree.get();
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(_indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(_indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(_vertices.size() / 3);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(_vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    _triangles = std::make_unique<btTriangleIndexVertexArray>();
    _triangles->addIndexedMesh(part, PHY_INTEGER);
    // The flags ask for quantized boxes and for the tree to be built at once.
    _tree = std::make_unique<btBvhTriangleMeshShape>(_triangles.get(), true, true);
    return _tree.get();
}

const std::vector<btVector3>& MeshShapeData::HullPoints() {
    if (_hullBuilt) return _hull;
    // Set before the empty test, so a mesh without vertices is settled with an empty hull too.
    _hullBuilt = true;
    if (_vertices.empty()) return _hull;
    btConvexHullShape hull;
    for (size_t i = 0; i + 2 < _vertices.size(); i += 3)
        hull.addPoint(btVector3(_vertices[i], _vertices[i + 1], _vertices[i + 2]), false);
    // The points were added without updating the bounds, which are computed once here.
    hull.recalcLocalAabb();
    hull.optimizeConvexHull();
    _hull.assign(hull.getUnscaledPoints(), hull.getUnscaledPoints() + hull.getNumPoints());
    return _hull;
}

}  // namespace engine
