#include "engine/core/ObjectTable.h"

#include <atomic>

namespace engine {

namespace {
// Each table numbers its slots' first generation apart from the tables
// before it, so a reference kept from an earlier engine (a static single
// instance across tests) reads as none instead of naming a new object.
std::atomic<uint32_t> g_nextFirstGeneration{1};
}  // namespace

ObjectTable::ObjectTable() : _firstGeneration(g_nextFirstGeneration.fetch_add(1u << 16)) {
    if (_firstGeneration == 0) _firstGeneration = 1;
    _slots.resize(1);
}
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
