#pragma once
// The triangles of a mesh on the CPU: positions, normals, texture
// coordinates, indices and the box around them. Rendering draws them and
// physics collides with them, so they live here, below both. Front faces
// wind clockwise in the left-handed world, i.e. Cross(b - a, c - a) points
// away from the outward normal.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Bounds.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {

class MeshGeometry : public Asset {
public:
    static constexpr const char* kAssetTypeName = "MeshGeometry";

    MeshGeometry();
    MeshGeometry(const MeshGeometry& other);
    MeshGeometry& operator=(const MeshGeometry& other);
    MeshGeometry(MeshGeometry&&) noexcept = default;
    MeshGeometry& operator=(MeshGeometry&&) noexcept = default;
    ~MeshGeometry() override = default;

    // Normals and uvs may be empty (normals are then recalculated, uvs zero).
    // Returns false, logged, and leaves the mesh unchanged when the arrays
    // disagree in size or an index is out of range.
    bool SetData(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                 std::vector<std::uint32_t> indices);
    // Smooth normals from the front-face winding.
    void RecalculateNormals();

    const std::vector<Vec3>& Positions() const { return _positions; }
    const std::vector<Vec3>& Normals() const { return _normals; }
    const std::vector<Vec2>& Uvs() const { return _uvs; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    size_t TriangleCount() const { return _indices.size() / 3; }
    const Bounds& LocalBounds() const { return _bounds; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Identity for caches of derived data (GPU buffers); a copy gets its own.
    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

protected:
    // After SetData replaced the triangles.
    virtual void DataReplaced() {}

private:
    void RecalculateBounds();

    std::vector<Vec3> _positions;
    std::vector<Vec3> _normals;
    std::vector<Vec2> _uvs;
    std::vector<std::uint32_t> _indices;
    Bounds _bounds;
    std::string _name;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

}  // namespace engine
