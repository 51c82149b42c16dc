#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/Bounds.h"

namespace engine {

// UnitCube marks the mesh made by Mesh::Cube(): the device may then draw only
// the faces a DrawItem marks visible instead of the whole mesh.
enum class MeshShape { General, UnitCube };
// TwoSided turns off back-face culling, for meshes whose winding is not known.
enum class MeshSides { OneSided, TwoSided };

// Triangle mesh data on the CPU. Front faces wind clockwise in the
// left-handed world, i.e. Cross(b - a, c - a) points away from the outward
// normal; the GL device culls accordingly.
class Mesh : public Asset {
public:
    static constexpr const char* kAssetTypeName = "Mesh";

public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    // Unit cube centred at the origin: 24 vertices, per-face normals, each
    // face's UVs spanning the whole texture upright when seen from outside.
    static Mesh Cube();
    // Sphere of diameter 1 centred at the origin; `segments` around (at least 3),
    // half as many from pole to pole.
    static Mesh Sphere(int segments = 24);
    // Unit square in the xy plane, centred, facing -z (towards a default camera).
    static Mesh Quad();
    // Wavefront OBJ through tinyobjloader, triangulated, all shapes merged,
    // drawn two-sided. Returns nullptr, with the error logged, on a bad file.
    static std::unique_ptr<Mesh> FromObj(const std::string& path);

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

    MeshShape Shape() const { return _shape; }
    MeshSides Sides() const { return _sides; }
    void SetSides(MeshSides sides) { _sides = sides; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Identity for GPU caches; a copy gets its own.
    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

private:
    void RecalculateBounds();

    std::vector<Vec3> _positions;
    std::vector<Vec3> _normals;
    std::vector<Vec2> _uvs;
    std::vector<std::uint32_t> _indices;
    Bounds _bounds;
    MeshShape _shape = MeshShape::General;
    MeshSides _sides = MeshSides::OneSided;
    std::string _name;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

}  // namespace engine
