/*
 * Finds the voxel at a grid cell, storing entries as a flat box of cells, an open-addressed hash
 * table or a standard map. Reserve empties the table and picks the layout from the cells expected,
 * Insert fills it, and FindSparse reads the latter two layouts. A cell outside the box turns it
 * into the hash table, and only a new Reserve can bring a box back. In every layout the first
 * voxel on a cell keeps it.
 */
#include "game/enemy/VoxelHashTable.h"

#include <algorithm>
#include <limits>


using engine::Vec3Int;

void VoxelHashTable::Reserve(const std::vector<Vec3Int>& indices, Layout layout) {
    _count = 0;
    _dense.clear();
    _denseUsed.clear();
    _slots.clear();
    _map.clear();
    if (layout == Layout::StdUnorderedMap) {
        _layout = layout;
        _map.reserve(indices.size());
        return;
    }
    if (layout == Layout::Automatic && !indices.empty()) {
        Vec3Int lo = indices[0], hi = indices[0];
        for (const Vec3Int& i : indices) {
            lo = {std::min(lo.x, i.x), std::min(lo.y, i.y), std::min(lo.z, i.z)};
            hi = {std::max(hi.x, i.x), std::max(hi.y, i.y), std::max(hi.z, i.z)};
        }
        // Widened to 64 bits before subtracting, so far-apart cells cannot overflow a span.
        const int64_t sx = int64_t(hi.x) - lo.x + 1, sy = int64_t(hi.y) - lo.y + 1, sz = int64_t(hi.z) - lo.z + 1;
        const int64_t volume = sx * sy * sz;
        // The box may be mostly empty, within reason: 100 voxels allow 5696 cells, so a cube of
        // side 17 (4913) fits and one of side 18 (5832) is hashed instead.
        if (volume <= int64_t(indices.size()) * 16 + 4096 && volume < (int64_t(1) << 26)) {
            _layout = Layout::Automatic;
            _min = lo;
            _size = {int32_t(sx), int32_t(sy), int32_t(sz)};
            _dense.resize(static_cast<size_t>(volume));
            _denseUsed.assign(static_cast<size_t>(volume), 0);
            return;
        }
    }
    _layout = Layout::Hashed;
    // A power of two lets _mask stand in for a remainder; 100 voxels get 256 slots.
    size_t cap = 16;
    while (cap < indices.size() * 2) cap <<= 1;
    _slots.assign(cap, Slot{});
    _mask = cap - 1;
}

// Walks on from the hashed slot, wrapping round, to the key or the first free slot. With an absent
// key it ends only because free slots exist, which the half-full limit ensures.
VoxelHashTable::Slot* VoxelHashTable::Probe(const Vec3Int& index) const {
    size_t i = engine::Vec3IntHash{}(index) & _mask;
    for (;;) {
        Slot& s = _slots[i];
        if (!s.used || s.key == index) return &s;
        i = (i + 1) & _mask;
    }
}

bool VoxelHashTable::Insert(const Vec3Int& index, Voxel& voxel) {
    switch (_layout) {
        case Layout::StdUnorderedMap: {
            const bool inserted = _map.emplace(index, engine::Ref<Voxel>(voxel)).second;
            _count += inserted;
            return inserted;
        }
        case Layout::Automatic: {
            const int64_t x = int64_t(index.x) - _min.x, y = int64_t(index.y) - _min.y, z = int64_t(index.z) - _min.z;
            if (x < 0 || y < 0 || z < 0 || x >= _size.x || y >= _size.y || z >= _size.z) {
                // Outside the reserved box: the table turns hashed and keeps it.
                MoveDenseToHashed();
                return Insert(index, voxel);
            }
            // x runs fastest, as in MoveDenseToHashed: in a 4 by 3 by 2 box, offset (1, 2, 1)
            // lands at 1 + 4 * (2 + 3 * 1) = 21.
            const size_t at = static_cast<size_t>(x + _size.x * (y + _size.y * z));
            if (_denseUsed[at]) return false;
            _denseUsed[at] = 1;
            _dense[at] = voxel;
            ++_count;
            return true;
        }
        case Layout::Hashed: {
            if (_slots.empty() || (_count + 1) * 2 > _slots.size()) {
                // Grow: keep the load factor under one half.
                std::vector<Slot> old = std::move(_slots);
                // With 16 slots the ninth voxel leads here and gets 32; old keys are probed anew
                // because the mask changes.
                const size_t cap = std::max<size_t>(16, old.size() * 2);
                _slots.assign(cap, Slot{});
                _mask = cap - 1;
                for (const Slot& s : old)
                    if (s.used) *Probe(s.key) = s;
            }
            Slot* s = Probe(index);
            if (s->used) return false;
            *s = Slot{index, engine::Ref<Voxel>(voxel), true};
            ++_count;
            return true;
        }
    }
    return false;
}

void VoxelHashTable::MoveDenseToHashed() {
    std::vector<Slot> entries;
    entries.reserve(_count);
    for (int32_t z = 0; z < _size.z; ++z)
        for (int32_t y = 0; y < _size.y; ++y)
            for (int32_t x = 0; x < _size.x; ++x) {
                const size_t at = x + size_t(_size.x) * (y + size_t(_size.y) * z);
                if (_denseUsed[at]) entries.push_back({_min + Vec3Int{x, y, z}, _dense[at], true});
            }
    _dense.clear();
    _denseUsed.clear();
    _size = {};
    _layout = Layout::Hashed;
    // The extra one makes room for the voxel whose insert caused the move.
    size_t cap = 16;
    while (cap < (entries.size() + 1) * 2) cap <<= 1;
    _slots.assign(cap, Slot{});
    _mask = cap - 1;
    for (const Slot& e : entries) *Probe(e.key) = e;
}

Voxel* VoxelHashTable::FindSparse(const Vec3Int& index) const {
    if (_layout == Layout::StdUnorderedMap) {
        auto it = _map.find(index);
        return it == _map.end() ? nullptr : it->second.Get();
    }
    if (_slots.empty()) return nullptr;
    const Slot* s = Probe(index);
    // A free slot proves the key absent: entries are not erased singly, so no gap can cut a probe
    // short.
    return s->used ? s->voxel.Get() : nullptr;
}
