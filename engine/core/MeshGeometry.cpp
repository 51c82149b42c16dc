/*
 * Checks and stores triangle data and derives normals and bounds from it. SetData runs its checks
 * first, then moves the arrays in, fills what was left empty, rebuilds the box and ends with the
 * DataReplaced hook. Id and version together let a cache notice stale data: a copy-constructed
 * mesh takes a new id, while copy assignment keeps the target's id and raises its version.
 */
#include "engine/core/MeshGeometry.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::uint64_t NextMeshId() {
    // fetch_add returns the value before the increment, so the first mesh gets 1, and meshes made
    // on several threads still get distinct ids.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

MeshGeometry::MeshGeometry() : _id(NextMeshId()) {}

MeshGeometry::MeshGeometry(const MeshGeometry& other)
    : Asset(other),
      _positions(other._positions),
      _normals(other._normals),
      _uvs(other._uvs),
      _indices(other._indices),
      _bounds(other._bounds),
      _name(other._name),
      _id(NextMeshId()) {}

MeshGeometry& MeshGeometry::operator=(const MeshGeometry& other) {
    if (this == &other) return *this;
    _positions = other._positions;
    _normals = other._normals;
    _uvs = other._uvs;
    _indices = other._indices;
    _bounds = other._bounds;
    _name = other._name;
    ++_version;
    return *this;
}

bool MeshGeometry::SetData(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                           std::vector<std::uint32_t> indices) {
    const size_t n = positions.size();
    if ((!normals.empty() && normals.size() != n) || (!uvs.empty() && uvs.size() != n)) {
        Log::Error("Mesh '{0}': {1} positions but {2} normals and {3} uvs", _name, n, normals.size(),
                   uvs.size());
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh '{0}': {1} indices do not make whole triangles", _name, indices.size());
        return false;
    }
    // Valid indices run from 0 to n - 1: with 4 vertices, index 4 is refused. RecalculateNormals
    // indexes _positions unchecked and relies on this.
    for (std::uint32_t i : indices)
        if (i >= n) {
            Log::Error("Mesh '{0}': index {1} is out of range ({2} vertices)", _name, i, n);
            return false;
        }
    const bool needNormals = normals.empty();
    _positions = std::move(positions);
    _normals = std::move(normals);
    _uvs = std::move(uvs);
    _indices = std::move(indices);
    if (_uvs.empty()) _uvs.assign(n, Vec2{});
    // Needs the new positions and indices in place. It raises the version itself, so this path
    // adds two in all.
    if (needNormals) RecalculateNormals();
    RecalculateBounds();
    ++_version;
    DataReplaced();
    return true;
}

void MeshGeometry::RecalculateNormals() {
    _normals.assign(_positions.size(), Vec3{});
    for (size_t t = 0; t + 2 < _indices.size(); t += 3) {
        const Vec3& a = _positions[_indices[t]];
        const Vec3& b = _positions[_indices[t + 1]];
        const Vec3& c = _positions[_indices[t + 2]];
        // Front faces wind so that the cross product points inwards.
        const Vec3 faceNormal = -Cross(b - a, c - a);
        // The cross product's length is twice the triangle's area, so larger faces pull a shared
        // vertex's normal harder.
        for (int k = 0; k < 3; ++k) _normals[_indices[t + k]] += faceNormal;
    }
    // Vertices in no triangle, or only in degenerate ones, sum to zero and get the up vector
    // instead of a division by zero.
    for (Vec3& nrm : _normals) nrm = nrm.SqrMagnitude() > 0 ? nrm.Normalized() : Vec3::Up();
    ++_version;
}

void MeshGeometry::RecalculateBounds() {
    _bounds = Bounds{};
    for (const Vec3& p : _positions) _bounds.Encapsulate(p);
}

}  // namespace engine
