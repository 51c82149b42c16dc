#pragma once
// Keeps the memory of objects that come and go in bursts for the next ones:
// a wave of debris makes and ends thousands of bodies within a second, and
// the heap's bookkeeping for them is a large part of the cost.
//
// Objects from Make may also be deleted normally (the memory came from `new`).
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class Recycler {
public:
    Recycler() = default;
    Recycler(const Recycler&) = delete;
    Recycler& operator=(const Recycler&) = delete;
    ~Recycler() {
        for (void* p : _free) Release(p);
    }

    template <typename... Args>
    T* Make(Args&&... args) {
        if (_free.empty()) return new T(std::forward<Args>(args)...);
        void* p = _free.back();
        _free.pop_back();
        return ::new (p) T(std::forward<Args>(args)...);
    }

    void Recycle(T* object) {
        if (!object) return;
        object->~T();
        if (_free.size() < kKeep)
            _free.push_back(object);
        else
            Release(object);
    }

private:
    static constexpr size_t kKeep = 8192;

    // The way `new T` took the memory: a class's own allocator (Bullet
    // aligns its objects) or the global one.
    static void Release(void* p) {
        if constexpr (requires { T::operator delete(p); })
            T::operator delete(p);
        else
            ::operator delete(p);
    }

    std::vector<void*> _free;
};

}  // namespace engine
