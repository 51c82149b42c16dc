#include "engine/core/ObjectTable.h"

#include <atomic>

namespace engine {

namespace {
// Each table starts its generations in a range of its own, so a Ref kept in
// a static across engines (tests run several in turn) reads as none in the
// next one instead of finding whatever took its slot.
uint32_t NextTableEpoch() {
    static std::atomic<uint32_t> epoch{0};
    return (epoch.fetch_add(1, std::memory_order_relaxed) % 4095u + 1u) << 20;
}
}  // namespace

ObjectTable::ObjectTable() : _firstGeneration(NextTableEpoch() | 1u) { _slots.resize(1); }
ObjectTable::~ObjectTable() {
    if (_current == this) _current = nullptr;
}

ObjectId ObjectTable::Add(Object* object) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.push_back({nullptr, _firstGeneration});
    }
    _slots[index].object = object;
    ++_live;
    return {index, _slots[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
    if (id.index == 0 || id.index >= _slots.size()) return;
    Slot& s = _slots[id.index];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    _free.push_back(id.index);
    --_live;
}

ObjectTable& ObjectTable::Fallback() {
    static ObjectTable fallback;
    _current = &fallback;
    return fallback;
}

}  // namespace engine
