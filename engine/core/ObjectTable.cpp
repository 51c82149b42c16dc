#include "engine/core/ObjectTable.h"

namespace engine {

namespace {
ObjectTable* g_current = nullptr;
}

ObjectTable::ObjectTable() { _slots.resize(1); }
ObjectTable::~ObjectTable() {
    if (g_current == this) g_current = nullptr;
}

ObjectId ObjectTable::Add(Object* object) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.push_back({});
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

ObjectTable& ObjectTable::Current() {
    if (!g_current) {
        static ObjectTable fallback;
        g_current = &fallback;
    }
    return *g_current;
}

void ObjectTable::SetCurrent(ObjectTable* table) { g_current = table; }

}  // namespace engine
