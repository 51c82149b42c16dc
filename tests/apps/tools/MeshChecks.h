#pragma once
// Shape checks shared by the generator tests.
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "apps/content-builder/MeshData.h"

namespace content::testing {

// For each vertex, the first vertex at (nearly) the same place, so meshes
// with repeated vertices (flat faces, uv seams) can be checked as surfaces.
inline std::vector<std::size_t> WeldedIds(const MeshData& mesh, float tolerance = 1e-5f) {
    std::vector<std::size_t> ids(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        ids[i] = i;
        for (std::size_t j = 0; j < i; ++j) {
            if ((mesh.positions[i] - mesh.positions[j]).SqrMagnitude() <= tolerance * tolerance) {
                ids[i] = ids[j];
                break;
            }
        }
    }
    return ids;
}

// Closed and consistently wound: every directed edge occurs once and its
// reverse occurs once. Returns an empty string when it holds, else the fault.
inline std::string SurfaceFault(const MeshData& mesh) {
    if (mesh.indices.size() % 3 != 0) return "index count is not a multiple of three";
    const std::vector<std::size_t> ids = WeldedIds(mesh);
    std::map<std::pair<std::size_t, std::size_t>, int> edges;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const std::size_t a = ids[mesh.indices[t + k]], b = ids[mesh.indices[t + (k + 1) % 3]];
            if (a == b) return "triangle " + std::to_string(t / 3) + " has a collapsed edge";
            ++edges[{a, b}];
        }
    }
    for (const auto& [edge, count] : edges) {
        if (count != 1) return "edge used " + std::to_string(count) + " times in one direction";
        if (edges.find({edge.second, edge.first}) == edges.end()) return "edge without a reverse partner: a hole";
    }
    return {};
}

// Positive for a closed surface wound as MeshData documents.
inline double SignedVolume(const MeshData& mesh) {
    double v = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const engine::Vec3& a = mesh.positions[mesh.indices[t]];
        const engine::Vec3& b = mesh.positions[mesh.indices[t + 1]];
        const engine::Vec3& c = mesh.positions[mesh.indices[t + 2]];
        v += engine::Dot(a, engine::Cross(b, c));
    }
    return v / 6.0;
}

inline engine::Vec3 SolidCentroid(const MeshData& mesh) {
    double v = 0.0, x = 0.0, y = 0.0, z = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const engine::Vec3& a = mesh.positions[mesh.indices[t]];
        const engine::Vec3& b = mesh.positions[mesh.indices[t + 1]];
        const engine::Vec3& c = mesh.positions[mesh.indices[t + 2]];
        const double w = engine::Dot(a, engine::Cross(b, c));
        v += w;
        x += w * (a.x + b.x + c.x);
        y += w * (a.y + b.y + c.y);
        z += w * (a.z + b.z + c.z);
    }
    return {static_cast<float>(x / (4 * v)), static_cast<float>(y / (4 * v)), static_cast<float>(z / (4 * v))};
}

inline engine::Vec3 WindingNormal(const MeshData& mesh, std::size_t triangle) {
    const engine::Vec3& a = mesh.positions[mesh.indices[triangle * 3]];
    const engine::Vec3& b = mesh.positions[mesh.indices[triangle * 3 + 1]];
    const engine::Vec3& c = mesh.positions[mesh.indices[triangle * 3 + 2]];
    return engine::Cross(b - a, c - a).Normalized();
}

}  // namespace content::testing
