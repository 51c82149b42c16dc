#pragma once
// An advert event: handlers in the order they were added, raised on the ad
// client's thread. Adding, removing and raising may happen on different
// threads; a handler added while the event is being raised is called from
// the next raise on.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Handler handler) {
        std::lock_guard lock(_mutex);
        _handlers.emplace_back(++_next, std::move(handler));
        return _next;
    }
    void Remove(int id) {
        std::lock_guard lock(_mutex);
        std::erase_if(_handlers, [id](const auto& h) { return h.first == id; });
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _handlers.clear();
    }
    size_t Count() const {
        std::lock_guard lock(_mutex);
        return _handlers.size();
    }
    // Handlers run outside the lock, so they may add or remove handlers.
    void Raise(const Args&... args) const {
        std::vector<std::pair<int, Handler>> copy;
        {
            std::lock_guard lock(_mutex);
            copy = _handlers;
        }
        for (const auto& h : copy) h.second(args...);
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<int, Handler>> _handlers;
    int _next = 0;
};

}  // namespace engine
