#pragma once
// A textured source model as the authoring tools read it: a Wavefront OBJ
// with texture coordinates and the texture its material names (map_Kd in
// the .mtl), or failing that a PNG of the same name beside it.
//
// OBJ faces wind counter-clockwise seen from outside; the engine's front
// faces wind the other way (Cross(b - a, c - a) points inwards), so the
// loader reverses every triangle: rays then meet the model's outside as its
// front faces, as the generator's touching test needs.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace VoxelTools {

struct SourceModel {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Texture> texture;
    std::filesystem::path objPath;
    std::filesystem::path texturePath;
};

class SourceModelLoader {
public:
    // False with `error` naming the file and the problem: missing, malformed,
    // no triangles, no texture coordinates, no readable texture.
    static bool Load(const std::filesystem::path& obj, SourceModel& out, std::string& error);
    // The same triangles with the other winding.
    static std::shared_ptr<engine::Mesh> ReverseWinding(const engine::Mesh& mesh);
};

}  // namespace VoxelTools
