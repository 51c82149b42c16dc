#pragma once
// A reference to a scene object or component that reads as none once its
// target has been removed (at the end of the frame it was destroyed in).
#include <cassert>

#include "engine/core/ObjectTable.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    Ref(T& target) : _id(static_cast<const Object&>(target).Id()) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _id(other.Id()) {}

    T* Get() const { return static_cast<T*>(ObjectTable::Current().Lookup(_id)); }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing a Ref that reads as none");
        return p;
    }
    T& operator*() const { return *operator->(); }
    ObjectId Id() const { return _id; }
    bool operator==(const Ref& o) const { return _id == o._id; }
    void Reset() { _id = {}; }

private:
    ObjectId _id;
};

}  // namespace engine
