/*
 * Loads an OBJ model and its texture for the voxel tools. Load checks the mesh first, then finds
 * the texture path through the material library with FirstValue, reads the image, and last
 * reverses the triangles. The result is filled in after the checks have passed, so a failed load
 * leaves it empty.
 */
#include "apps/voxel-tools/SourceModel.h"

#include <fstream>
#include <sstream>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace VoxelTools {

namespace fs = std::filesystem;

namespace {

// The first value of `keyword` lines in a text file ("mtllib", "map_Kd").
std::string FirstValue(const fs::path& file, const std::string& keyword) {
    // A file that cannot be opened yields no lines and so the same empty result as a missing
    // keyword.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key != keyword) continue;
        std::string rest;
        // Takes the rest of the line, so names with spaces survive: "map_Kd skin one.png" gives
        // "skin one.png". Carriage returns from Windows line endings are trimmed below.
        std::getline(words >> std::ws, rest);
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ')) rest.pop_back();
        return rest;
    }
    return {};
}

// Scans the text of the file for a line that begins with "vt " and stops at the first one.
bool HasTextureCoordinates(const fs::path& obj) {
    std::ifstream in(obj);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("vt ", 0) == 0) return true;
    return false;
}

}  // namespace

std::shared_ptr<engine::Mesh> SourceModelLoader::ReverseWinding(const engine::Mesh& mesh) {
    std::vector<std::uint32_t> indices = mesh.Indices();
    // Swapping two corners, (0, 1, 2) to (0, 2, 1), flips the sign of the cross product. Normals
    // are passed on unchanged.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    auto out = std::make_shared<engine::Mesh>();
    out->SetName(mesh.Name());
    out->SetData(mesh.Positions(), mesh.Normals(), mesh.Uvs(), std::move(indices));
    out->SetSides(mesh.Sides());
    return out;
}

bool SourceModelLoader::Load(const fs::path& obj, SourceModel& out, std::string& error) {
    out = {};
    std::error_code ec;
    if (!fs::is_regular_file(obj, ec)) {
        error = "the model file '" + obj.string() + "' does not exist";
        return false;
    }
    std::unique_ptr<engine::Mesh> mesh = engine::Mesh::FromObj(obj.string());
    if (!mesh) {
        error = "the model file '" + obj.string() + "' is not a readable OBJ model";
        return false;
    }
    if (mesh->TriangleCount() == 0) {
        error = "the model file '" + obj.string() + "' holds no triangles";
        return false;
    }
    if (!HasTextureCoordinates(obj) || mesh->Uvs().size() != mesh->Positions().size()) {
        error = "the model file '" + obj.string() + "' has no texture coordinates";
        return false;
    }
    fs::path texture;
    const std::string library = FirstValue(obj, "mtllib");
    if (!library.empty()) {
        // Both the library and the texture it names are resolved against the model's folder.
        const std::string map = FirstValue(obj.parent_path() / library, "map_Kd");
        if (!map.empty()) texture = obj.parent_path() / map;
    }
    // The fallback applies when no map_Kd value was found. A named texture that does not exist is
    // reported as an error instead.
    if (texture.empty()) texture = fs::path(obj).replace_extension(".png");
    if (!fs::is_regular_file(texture, ec)) {
        error = "the model file '" + obj.string() + "' names no texture that exists (looked for '" +
                texture.string() + "')";
        return false;
    }
    std::unique_ptr<engine::Texture> image = engine::Texture::FromPng(texture.string());
    if (!image) {
        error = "the texture '" + texture.string() + "' of the model '" + obj.string() + "' is not a readable image";
        return false;
    }
    out.mesh = ReverseWinding(*mesh);
    out.mesh->SetName(obj.stem().string());
    out.texture = std::shared_ptr<engine::Texture>(std::move(image));
    out.objPath = obj;
    out.texturePath = texture;
    return true;
}

}  // namespace VoxelTools
