/*
 * Builds meshes as parallel arrays of positions, normals and texture coordinates plus triangle
 * indices, and hands them to SetData. The cube, sphere and quad are computed, centred on the
 * origin and one unit across. FromObj reads a file instead, and returns nullptr when it cannot be
 * parsed, names a missing vertex, holds no triangles or is refused by SetData.
 */
#include "engine/render/Mesh.h"

#include <tiny_obj_loader.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/CubeFace.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

Mesh Mesh::Cube() {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    // Each face gets four vertices of its own, 24 in all, because the three faces meeting at a
    // corner need different normals and texture coordinates there.
    for (const CubeFaceFrame& f : kCubeFaceFrames) {
        const auto base = static_cast<std::uint32_t>(positions.size());
        for (int corner = 0; corner < 4; ++corner) {
            const float s = (corner & 1) ? 1.0f : -1.0f;
            const float t = (corner & 2) ? 1.0f : -1.0f;
            positions.push_back((f.n + f.u * s + f.v * t) * 0.5f);
            normals.push_back(f.n);
            uvs.push_back({(s + 1) * 0.5f, (t + 1) * 0.5f});
        }
        for (std::uint32_t i : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(base + i);
    }
    Mesh mesh;
    mesh.SetName("Cube");
    mesh.SetData(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
    mesh._shape = MeshShape::UnitCube;
    return mesh;
}

Mesh Mesh::Sphere(int segments) {
    const int around = segments < 3 ? 3 : segments;
    // At least two rings, so that there is a row of vertices between the poles: 3 segments would
    // otherwise give 3 / 2 = 1. With 16 segments there are 8 rings.
    const int rings = around / 2 < 2 ? 2 : around / 2;
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float polar = v * kPi;  // 0 at the bottom pole
        // The last column repeats the first one's positions with u = 1 instead of 0; sharing them
        // would squeeze the whole texture backwards into the final segment.
        for (int a = 0; a <= around; ++a) {
            const float u = static_cast<float>(a) / around;
            const float azimuth = u * 2.0f * kPi;
            // Azimuth turns +z towards -x so that u runs left to right seen from outside.
            const Vec3 n{-std::sin(polar) * std::sin(azimuth), -std::cos(polar), std::sin(polar) * std::cos(azimuth)};
            positions.push_back(n * 0.5f);
            normals.push_back(n);
            uvs.push_back({u, v});
        }
    }
    const int stride = around + 1;
    // At the bottom pole i0 and i1 are the same point, and at the top i2 and i3 are, so the
    // triangle that would have no area is left out. 16 segments give 16 * 2 * (8 - 1) = 224
    // triangles.
    for (int r = 0; r < rings; ++r)
        for (int a = 0; a < around; ++a) {
            const auto i0 = static_cast<std::uint32_t>(r * stride + a);
            const auto i1 = i0 + 1;
            const auto i2 = i0 + static_cast<std::uint32_t>(stride);
            const auto i3 = i2 + 1;
            // With u left to right and v upwards, (i0, i1, i2) and (i2, i1, i3)
            // are front-facing, like the cube's faces.
            if (r > 0) indices.insert(indices.end(), {i0, i1, i2});
            if (r < rings - 1) indices.insert(indices.end(), {i2, i1, i3});
        }
    Mesh mesh;
    mesh.SetName("Sphere");
    mesh.SetData(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
    return mesh;
}

Mesh Mesh::Quad() {
    const CubeFaceFrame& f = kCubeFaceFrames[static_cast<int>(CubeFace::NegZ)];
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    for (int corner = 0; corner < 4; ++corner) {
        const float s = (corner & 1) ? 1.0f : -1.0f;
        const float t = (corner & 2) ? 1.0f : -1.0f;
        // Without the cube's f.n term the quad passes through the origin instead of lying half a
        // unit out.
        positions.push_back((f.u * s + f.v * t) * 0.5f);
        normals.push_back(f.n);
        uvs.push_back({(s + 1) * 0.5f, (t + 1) * 0.5f});
    }
    Mesh mesh;
    mesh.SetName("Quad");
    mesh.SetData(std::move(positions), std::move(normals), std::move(uvs), {0, 1, 2, 2, 1, 3});
    return mesh;
}

std::unique_ptr<Mesh> Mesh::FromObj(const std::string& path) {
    tinyobj::ObjReaderConfig config;
    config.triangulate = true;
    config.vertex_color = false;
    tinyobj::ObjReader reader;
    if (!reader.ParseFromFile(path, config)) {
        // The trailing line breaks are trimmed so the log entry stays on one line.
        std::string why = reader.Error();
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
        Log::Error("Mesh: cannot load '{0}': {1}", path, why.empty() ? "unreadable file" : why);
        return nullptr;
    }
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    bool anyMissingNormal = false;
    std::map<std::tuple<int, int, int>, std::uint32_t> unique;
    const auto vertexCount = static_cast<int>(attrib.vertices.size() / 3);
    const auto normalCount = static_cast<int>(attrib.normals.size() / 3);
    const auto uvCount = static_cast<int>(attrib.texcoords.size() / 2);
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        size_t offset = 0;
        for (const unsigned char faceVertices : shape.mesh.num_face_vertices) {
            if (faceVertices != 3) {
                // The offset must still pass the skipped face's corners, or each later face would
                // read the wrong indices.
                offset += faceVertices;
                continue;
            }
            for (size_t k = 0; k < 3; ++k) {
                const tinyobj::index_t& idx = shape.mesh.indices[offset + k];
                // A bad position index fails the whole load, while a bad normal or texture index
                // below only counts as missing (-1).
                if (idx.vertex_index < 0 || idx.vertex_index >= vertexCount) {
                    Log::Error("Mesh: '{0}' refers to a vertex that does not exist", path);
                    return nullptr;
                }
                const int ni = idx.normal_index >= 0 && idx.normal_index < normalCount ? idx.normal_index : -1;
                const int ti = idx.texcoord_index >= 0 && idx.texcoord_index < uvCount ? idx.texcoord_index : -1;
                // OBJ indexes positions, normals and texture coordinates separately, but a mesh
                // has one index per vertex. Corners with the same three indices share a vertex, so
                // a flat square split in two needs 4 vertices for its 6 indices.
                const auto key = std::make_tuple(idx.vertex_index, ni, ti);
                auto it = unique.find(key);
                if (it == unique.end()) {
                    const auto v = static_cast<size_t>(idx.vertex_index) * 3;
                    positions.push_back({attrib.vertices[v], attrib.vertices[v + 1], attrib.vertices[v + 2]});
                    if (ni >= 0) {
                        const auto n = static_cast<size_t>(ni) * 3;
                        normals.push_back(Vec3{attrib.normals[n], attrib.normals[n + 1], attrib.normals[n + 2]}.Normalized());
                    } else {
                        // A placeholder keeps the three arrays the same length.
                        normals.push_back({});
                        anyMissingNormal = true;
                    }
                    if (ti >= 0) {
                        const auto t = static_cast<size_t>(ti) * 2;
                        uvs.push_back({attrib.texcoords[t], attrib.texcoords[t + 1]});
                    } else {
                        uvs.push_back({});
                    }
                    it = unique.emplace(key, static_cast<std::uint32_t>(positions.size() - 1)).first;
                }
                indices.push_back(it->second);
            }
            offset += 3;
        }
    }
    if (indices.empty()) {
        Log::Error("Mesh: '{0}' holds no triangles", path);
        return nullptr;
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetName(path);
    // One corner without a normal discards them all, as the zero placeholders cannot be lit.
    if (anyMissingNormal) normals.clear();
    if (!mesh->SetData(std::move(positions), std::move(normals), std::move(uvs), std::move(indices)))
        return nullptr;
    // A file's winding is not known, so neither side can be taken for the back.
    mesh->SetSides(MeshSides::TwoSided);
    return mesh;
}

}  // namespace engine
