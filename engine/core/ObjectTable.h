#pragma once
// Slot table behind Ref<T>: index + generation -> live object, O(1).
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class ObjectTable {
public:
    ObjectTable();
    ~ObjectTable();

    ObjectId Add(Object* object);
    void Remove(ObjectId id);
    Object* Lookup(ObjectId id) const {
        if (id.index == 0 || id.index >= _slots.size()) return nullptr;
        const Slot& s = _slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    size_t LiveCount() const { return _live; }

    // The table the process is using; there is one per Engine (tests make
    // several in turn), and one fallback so objects made without an engine work.
    static ObjectTable& Current() { return _current ? *_current : Fallback(); }
    static void SetCurrent(ObjectTable* table) { _current = table; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static ObjectTable& Fallback();
    // Read on every Ref lookup, so kept inline.
    static inline ObjectTable* _current = nullptr;

    uint32_t _firstGeneration;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    size_t _live = 0;
};

}  // namespace engine
