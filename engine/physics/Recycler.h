#pragma once
// Keeps the memory of objects that come and go in bursts for the next ones:
// a wave of debris makes and ends thousands of bodies within a second, and
// the heap's bookkeeping for them is a large part of the cost.
//
// Objects from Make may also be deleted normally (the memory came from `new`).
//
// Kept memory that no burst has needed for a while goes back to the heap
// (Settle, once a step): the kept objects lie scattered among everything a
// burst made, and each one would hold a whole page of the heap resident
// long after the burst that needed it, a stage earlier.
#include <algorithm>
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
        if (_free.empty()) {
            _lowWater = 0;
            return new T(std::forward<Args>(args)...);
        }
        void* p = _free.back();
        _free.pop_back();
        _lowWater = std::min(_lowWater, _free.size());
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

    // Called once a step: every kWindow calls, the kept objects that no Make
    // took during the whole window (the fewest kept at any time in it) are
    // released, the longest kept first.
    void Settle() {
        if (++_settles < kWindow) return;
        _settles = 0;
        const size_t surplus = std::min(_lowWater, _free.size());
        for (size_t i = 0; i < surplus; ++i) Release(_free[i]);
        _free.erase(_free.begin(), _free.begin() + static_cast<std::ptrdiff_t>(surplus));
        _lowWater = _free.size();
    }

    size_t Kept() const { return _free.size(); }

    static constexpr size_t kKeep = 8192;
    // Over two seconds of physics steps at 50 a second: longer than a wave of debris.
    static constexpr int kWindow = 120;

private:
    // The way `new T` took the memory: a class's own allocator (Bullet
    // aligns its objects) or the global one.
    static void Release(void* p) {
        // Where T is incomplete the check below cannot see its allocator.
        static_assert(sizeof(T) > 0, "Recycler<T> must release where T is complete");
        if constexpr (requires { T::operator delete(p); })
            T::operator delete(p);
        else
            ::operator delete(p);
    }

    std::vector<void*> _free;
    size_t _lowWater = 0;
    int _settles = 0;
};

}  // namespace engine
