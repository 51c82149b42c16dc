#pragma once
// Shares MeshShapeData between the colliders of one mesh; an entry lives as
// long as a collider uses it.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/physics/MeshShapeData.h"

namespace engine {

class MeshGeometry;

class MeshShapeCache {
public:
    std::shared_ptr<MeshShapeData> Get(const std::shared_ptr<const MeshGeometry>& mesh);

private:
    struct Entry {
        std::uint64_t version = 0;
        std::weak_ptr<MeshShapeData> data;
    };
    std::unordered_map<std::uint64_t, Entry> _entries;  // by Mesh::Id()
};

}  // namespace engine
