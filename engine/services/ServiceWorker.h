#pragma once
// A service's own thread: runs posted tasks one at a time, each once its
// delay has passed, in order of due time (posting order among equals).
// The desktop services answer on it, as phone services answer on theirs.
// Destroying the worker stops it: tasks not yet run are dropped.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace engine {

class ServiceWorker {
public:
    explicit ServiceWorker(std::string name);
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    void Post(std::function<void()> task, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Blocks until no task is queued or running (delayed ones included).
    void WaitIdle();
    // Drops the queued tasks and joins the thread (after the running task);
    // later posts are ignored. Not from a task of this worker.
    void Stop();
    bool IsWorkerThread() const { return std::this_thread::get_id() == _thread.get_id(); }
    const std::string& Name() const { return _name; }

private:
    void Run();

    using Clock = std::chrono::steady_clock;
    std::string _name;
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> _tasks;
    uint64_t _sequence = 0;
    bool _running = false;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace engine
