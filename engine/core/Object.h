#pragma once
// Base of everything a Ref can point to: scene objects and components. Each
// live object owns one slot of the ObjectTable; the slot's generation changes
// when the object is removed, so stale references read as none.
#include <cstdint>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNone() const { return index == 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }

private:
    ObjectId _id;
};

}  // namespace engine
