/*
 * Registers the loaders for meshes, materials, textures and audio clips, and hands the physics
 * layer names to LayerNaming when physics is built in. Each loader receives the file Resources has
 * already found and returns nullptr on failure, which Resources logs and remembers. Some loaders
 * go back to Resources themselves: a material pulls in its texture, and MeshGeometry reuses the
 * Mesh of the same path. RegisterStandardLoaders has to run before the first load of these types,
 * since a type without a loader yields nullptr.
 */
#include "engine/assets/StandardLoaders.h"

#include "engine/assets/JsonAsset.h"
#include "engine/assets/LayerNaming.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#if VC_HAVE_PHYSICS
#include "engine/physics/Layers.h"
#endif

namespace engine {

namespace {

std::shared_ptr<Mesh> LoadMesh(const Resources::Source& s) {
    // Only .obj files go to the geometry parser; a .mesh file is JSON that names a built-in shape.
    if (s.file.extension() == ".obj") {
        std::unique_ptr<Mesh> m = Mesh::FromObj(s.file.string());
        if (!m) return nullptr;
        m->SetName(s.resourcePath);
        return std::shared_ptr<Mesh>(std::move(m));
    }
    auto json = JsonAsset::ReadFile(s.file, s.displayName);
    if (!json) return nullptr;
    const auto& doc = json->Document();
    // contains comes before the lookup because operator[] on a const json needs the key to exist.
    // A missing or non-string value ends in the error below.
    const std::string builtin = doc.is_object() && doc.contains("builtin") && doc["builtin"].is_string()
                                    ? doc["builtin"].get<std::string>()
                                    : std::string();
    std::shared_ptr<Mesh> mesh;
    if (builtin == "cube") mesh = std::make_shared<Mesh>(Mesh::Cube());
    else if (builtin == "sphere") mesh = std::make_shared<Mesh>(Mesh::Sphere(24));
    else if (builtin == "quad") mesh = std::make_shared<Mesh>(Mesh::Quad());
    else {
        Log::Error("{0}: \"builtin\" must be \"cube\", \"sphere\" or \"quad\"", s.displayName);
        return nullptr;
    }
    mesh->SetName(s.resourcePath);
    return mesh;
}

bool ReadColor(const nlohmann::json& v, Color& out) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    // Alpha stays 1 when three numbers are given: [1, 0.5, 0] becomes 1, 0.5, 0, 1. The result is
    // written only after each element has passed, so a bad color leaves out unchanged.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        c[i] = v[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

std::shared_ptr<Material> LoadMaterial(const Resources::Source& s) {
    auto json = JsonAsset::ReadFile(s.file, s.displayName);
    if (!json) return nullptr;
    const auto& doc = json->Document();
    if (!doc.is_object()) {
        Log::Error("{0}: a material is a JSON object", s.displayName);
        return nullptr;
    }
    // Absent keys keep Material's defaults, while a color, shading or texture of the wrong form
    // fails the whole load.
    auto m = std::make_shared<Material>();
    m->name = s.resourcePath;
    if (doc.contains("color") && !ReadColor(doc["color"], m->color)) {
        Log::Error("{0}: \"color\" must be [r, g, b] or [r, g, b, a]", json->Where(nlohmann::json::json_pointer("/color")));
        return nullptr;
    }
    if (doc.contains("shading")) {
        const std::string k = doc["shading"].is_string() ? doc["shading"].get<std::string>() : "";
        if (k == "lit") m->shading = ShadingKind::Lit;
        else if (k == "unlit") m->shading = ShadingKind::Unlit;
        else if (k == "rainbow") m->shading = ShadingKind::Rainbow;
        else {
            Log::Error("{0}: \"shading\" must be \"lit\", \"unlit\" or \"rainbow\"",
                       json->Where(nlohmann::json::json_pointer("/shading")));
            return nullptr;
        }
    }
    if (doc.contains("transparent") && doc["transparent"].is_boolean() && doc["transparent"].get<bool>())
        m->blend = BlendMode::Transparent;
    if (doc.contains("texture")) {
        if (!doc["texture"].is_string()) {
            Log::Error("{0}: \"texture\" must be a resource path", json->Where(nlohmann::json::json_pointer("/texture")));
            return nullptr;
        }
        m->texture = Resources::Load<Texture>(doc["texture"].get<std::string>());
        // A material is not handed out without the texture it names. Resources then remembers the
        // failure under the material's path too, with the stamp of the material file.
        if (!m->texture) return nullptr;
    }
    return m;
}

}  // namespace

// Calling this again replaces the loaders but leaves assets that are already cached.
void RegisterStandardLoaders() {
    Resources::RegisterLoader<Mesh>({".mesh", ".obj"}, LoadMesh);
    // Physics asks for a mesh's triangles only: the same shared mesh.
    Resources::RegisterLoader<MeshGeometry>({".mesh", ".obj"}, [](const Resources::Source& s) {
        // Mesh has its own cache entry, so both types share one object. The nested load works
        // because Resources holds no lock while a loader runs, and a null mesh stays null through
        // the cast.
        return std::static_pointer_cast<MeshGeometry>(Resources::Load<Mesh>(s.resourcePath));
    });
    Resources::RegisterLoader<Material>({".material"}, LoadMaterial);
    Resources::RegisterLoader<Texture>({".png"}, [](const Resources::Source& s) -> std::shared_ptr<Texture> {
        std::unique_ptr<Texture> t = Texture::FromPng(s.file.string());
        return t ? std::shared_ptr<Texture>(std::move(t)) : nullptr;
    });
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const Resources::Source& s) {
        return AudioClip::FromFile(s.file.string());
    });
#if VC_HAVE_PHYSICS
    LayerNaming::Install([](std::string_view name) { return Layers::NameToLayer(name); },
                         [](int layer) { return Layers::LayerToName(layer); });
#endif
}

}  // namespace engine
