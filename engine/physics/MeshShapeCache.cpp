/*
 * Hands out one shared MeshShapeData per mesh id, made afresh when the mesh's version differs.
 */
#include "engine/physics/MeshShapeCache.h"

#include "engine/core/MeshGeometry.h"

namespace engine {

std::shared_ptr<MeshShapeData> MeshShapeCache::Get(const std::shared_ptr<const MeshGeometry>& mesh) {
    if (!mesh) return nullptr;
    Entry& e = _entries[mesh->Id()];
    if (auto data = e.data.lock(); data && e.version == mesh->Version()) return data;
    auto data = std::make_shared<MeshShapeData>(mesh);
    e.data = data;
    e.version = mesh->Version();
    // Expired entries are swept only past 64, so small tables skip the scan.
    if (_entries.size() > 64) std::erase_if(_entries, [](const auto& kv) { return kv.second.data.expired(); });
    return data;
}

}  // namespace engine
