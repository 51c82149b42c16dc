#pragma once
// Grid index -> voxel. Targets are compact blocks, so a dense array over the
// bounding box of the indices is used when it is not much larger than the
// voxel count; otherwise an open-addressing table. The standard map layout
// exists for comparison in benchmarks. The first voxel inserted under an
// index keeps it.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/enemy/Voxel.h"
#include "engine/core/Vec3Int.h"


class VoxelHashTable {
public:
    enum class Layout { Automatic, Hashed, StdUnorderedMap };

    VoxelHashTable() = default;
    // Sizes the table for these indices (call before inserting).
    void Reserve(const std::vector<engine::Vec3Int>& indices, Layout layout = Layout::Automatic);
    // False when the index was already present (the existing entry stays).
    // An index outside the box reserved for the dense layout still goes in.
    bool Insert(const engine::Vec3Int& index, Voxel& voxel);
    // The voxel under `index`, or nullptr when absent or removed from the scene.
    // The dense case is inline: section building looks up 26 cells per voxel.
    Voxel* Find(const engine::Vec3Int& index) const {
        if (_layout == Layout::Automatic) {
            const uint32_t x = uint32_t(index.x - _min.x), y = uint32_t(index.y - _min.y), z = uint32_t(index.z - _min.z);
            if (x >= uint32_t(_size.x) || y >= uint32_t(_size.y) || z >= uint32_t(_size.z)) return nullptr;
            return _dense[x + size_t(_size.x) * (y + size_t(_size.y) * z)].Get();
        }
        return FindSparse(index);
    }
    size_t Size() const { return _count; }

private:
    struct Slot {
        engine::Vec3Int key;
        engine::Ref<Voxel> voxel;
        bool used = false;
    };
    Slot* Probe(const engine::Vec3Int& index) const;
    Voxel* FindSparse(const engine::Vec3Int& index) const;
    void MoveDenseToHashed();

    Layout _layout = Layout::Hashed;
    // Dense layout.
    engine::Vec3Int _min, _size;
    std::vector<engine::Ref<Voxel>> _dense;
    std::vector<uint8_t> _denseUsed;
    // Hashed layout.
    mutable std::vector<Slot> _slots;
    size_t _mask = 0;
    // Comparison layout.
    std::unordered_map<engine::Vec3Int, engine::Ref<Voxel>, engine::Vec3IntHash> _map;
    size_t _count = 0;
};
