#include "engine/services/ServiceWorker.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Portability.h"

namespace engine {

namespace {

std::atomic<bool> g_lockstep{false};
std::atomic<bool> g_threadless{!kBuildHasThreads};

// The lockstep and threadless workers alive, in the order they were made.
std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}
std::vector<ServiceWorker*>& Registry() {
    static std::vector<ServiceWorker*> workers;
    return workers;
}

}  // namespace

ServiceWorker::ServiceWorker(std::string name)
    : _name(std::move(name)), _lockstep(g_lockstep.load()), _threadless(g_threadless.load()) {
    if (!_threadless) _thread = std::thread([this] { Run(); });
    if (_lockstep || _threadless) {
        std::lock_guard lock(RegistryMutex());
        Registry().push_back(this);
    }
}

ServiceWorker::~ServiceWorker() {
    if (_lockstep || _threadless) {
        std::lock_guard lock(RegistryMutex());
        std::erase(Registry(), this);
    }
    Stop();
}

void ServiceWorker::SetLockstep(bool on) { g_lockstep.store(on); }

void ServiceWorker::SetThreadless(bool on) { g_threadless.store(on || !kBuildHasThreads); }

bool ServiceWorker::ThreadlessMode() { return g_threadless.load(); }

void ServiceWorker::StepAll(std::chrono::nanoseconds elapsed) {
    // Held through every turn, so a task must not make or destroy a lockstep worker: it would wait
    // for this lock while StepAll waits for the task.
    std::lock_guard lock(RegistryMutex());
    for (ServiceWorker* w : Registry()) w->Step(elapsed);
}

void ServiceWorker::Step(std::chrono::nanoseconds elapsed) {
    if (_threadless) {
        if (_lockstep) {
            std::lock_guard lock(_mutex);
            _lockstepNow += elapsed;
        }
        RunDueHere();
        return;
    }
    std::unique_lock lock(_mutex);
    if (_stop) return;
    _lockstepNow += elapsed;
    // Nothing due: the turn would end at once, so the thread sleeps on (a
    // headless frame would otherwise pay two thread switches per worker).
    if (!HasDueTask()) return;
    _turn = true;
    _wake.notify_all();
    _idle.wait(lock, [this] { return _stop || !_turn; });
}

void ServiceWorker::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _tasks.clear();
    }
    _wake.notify_all();
    _idle.notify_all();
    // After the first Stop the thread is no longer joinable, so the destructor may call Stop
    // again.
    if (_thread.joinable() && !IsWorkerThread()) _thread.join();
}

void ServiceWorker::Post(std::function<void()> task, std::chrono::milliseconds delay) {
    {
        std::lock_guard lock(_mutex);
        if (_stop) return;
        // In lockstep with steps of 16 ms, a 40 ms delay posted at time 0 runs in the third turn,
        // at 48 ms.
        _tasks.emplace(std::make_pair(Now() + delay, _sequence++), std::move(task));
    }
    _wake.notify_all();
}

bool ServiceWorker::HasDueTask() const { return !_tasks.empty() && _tasks.begin()->first.first <= Now(); }

void ServiceWorker::RunFirstTask(std::unique_lock<std::mutex>& lock) {
    // Run without the lock, so the task may post more; a throwing task is
    // logged and the worker goes on.
    auto first = _tasks.begin();
    std::function<void()> task = std::move(first->second);
    _tasks.erase(first);
    _running = _inTask = true;
    lock.unlock();
    try {
        task();
    } catch (const std::exception& e) {
        Log::Error("{0}: a service task failed: {1}", _name, e.what());
    } catch (...) {
        Log::Error("{0}: a service task failed", _name);
    }
    task = nullptr;
    lock.lock();
    _running = _inTask = false;
}

void ServiceWorker::RunDueHere() {
    // What a task posts that is due at once runs in the same step, as a
    // lockstep turn runs until nothing more is due.
    std::unique_lock lock(_mutex);
    while (!_stop && HasDueTask()) {
        RunFirstTask(lock);
    }
}

void ServiceWorker::WaitIdle() {
    // Nothing runs between steps without a thread: waiting would never end.
    if (_threadless) return;
    std::unique_lock lock(_mutex);
    // In lockstep, tasks run only in a turn: what is left waits for StepAll.
    _idle.wait(lock, [this] { return _stop || (!_running && (_lockstep ? !_turn : _tasks.empty())); });
}

void ServiceWorker::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        if (_stop) break;
        if (_lockstep) {
            // Tasks run only in a turn; a turn ends when nothing more is due.
            if (!_turn) {
                _wake.wait(lock);
                continue;
            }
            if (!HasDueTask()) {
                _turn = false;
                _idle.notify_all();
                continue;
            }
        } else {
            if (_tasks.empty()) {
                _idle.notify_all();
                _wake.wait(lock);
                continue;
            }
            // A copy: Stop() may clear the map (and free this key) while we wait.
            const Clock::time_point due = _tasks.begin()->first.first;
            if (due > Clock::now()) {
                _wake.wait_until(lock, due);
                continue;
            }
        }
        RunFirstTask(lock);
    }
    _idle.notify_all();
}

}  // namespace engine
