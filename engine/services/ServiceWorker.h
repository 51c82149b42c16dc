#pragma once
// A service's own thread: runs posted tasks one at a time, each once its
// delay has passed, in order of due time (posting order among equals).
// The desktop services answer on it, as phone services answer on theirs.
// Destroying the worker stops it: tasks not yet run are dropped.
//
// Lockstep (for runs on a fixed time step): a worker made while lockstep is
// on keeps time by StepAll instead of the clock, and runs its due tasks only
// inside StepAll, which waits for them. The workers take their turns one at
// a time in the order they were made, so what they hand to the main thread
// arrives in the same frames and order on every run.
//
// Threadless (a build without threads, the browser's): a worker made while
// threadless starts no thread; its due tasks run inside StepAll, on the
// caller's thread, by the clock (or by the stepped time in lockstep).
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
    // Blocks until no task is queued or running, delayed ones included (in
    // lockstep: until the turn under way, if any, has ended).
    void WaitIdle();
    // Drops the queued tasks and joins the thread (after the running task);
    // later posts are ignored. Not from a task of this worker.
    void Stop();
    bool IsWorkerThread() const {
        return _threadless ? _inTask : std::this_thread::get_id() == _thread.get_id();
    }
    const std::string& Name() const { return _name; }
    bool Lockstep() const { return _lockstep; }
    bool Threadless() const { return _threadless; }

    // Workers made from now on keep lockstep time (or the clock again).
    static void SetLockstep(bool on);
    // Workers made from now on start no thread (or one again). On by default
    // where the build has no threads.
    static void SetThreadless(bool on);
    static bool ThreadlessMode();
    // Moves every lockstep worker's time on by `elapsed` and runs what is due,
    // worker by worker (threadless ones too); returns when all of it has run.
    // From the main thread, never from a task.
    static void StepAll(std::chrono::nanoseconds elapsed);

private:
    using Clock = std::chrono::steady_clock;
    void Run();
    void Step(std::chrono::nanoseconds elapsed);
    void RunDueHere();
    // Pops the first task and runs it with `lock` released; locked again after.
    void RunFirstTask(std::unique_lock<std::mutex>& lock);
    Clock::time_point Now() const { return _lockstep ? _lockstepNow : Clock::now(); }
    bool HasDueTask() const;

    std::string _name;
    const bool _lockstep;
    const bool _threadless;
    bool _inTask = false;
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> _tasks;
    uint64_t _sequence = 0;
    bool _running = false;
    bool _stop = false;
    // Lockstep: the worker's time, and whether StepAll has given it its turn.
    Clock::time_point _lockstepNow{};
    bool _turn = false;
    std::thread _thread;
};

}  // namespace engine
