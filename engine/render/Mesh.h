#pragma once
// A mesh asset as rendering sees it: the triangles (MeshGeometry, shared
// with physics), what the device may skip for the unit cube, and whether
// back faces are culled.
#include <memory>
#include <string>

#include "engine/core/MeshGeometry.h"

namespace engine {

// UnitCube marks the mesh made by Mesh::Cube(): the device may then draw only
// the faces a DrawItem marks visible instead of the whole mesh.
enum class MeshShape { General, UnitCube };
// TwoSided turns off back-face culling, for meshes whose winding is not known.
enum class MeshSides { OneSided, TwoSided };

class Mesh : public MeshGeometry {
public:
    static constexpr const char* kAssetTypeName = "Mesh";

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

    MeshShape Shape() const { return _shape; }
    MeshSides Sides() const { return _sides; }
    void SetSides(MeshSides sides) { _sides = sides; }

protected:
    // New triangles are no longer the unit cube.
    void DataReplaced() override { _shape = MeshShape::General; }

private:
    MeshShape _shape = MeshShape::General;
    MeshSides _sides = MeshSides::OneSided;
};

}  // namespace engine
