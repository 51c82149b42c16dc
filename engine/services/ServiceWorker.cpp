#include "engine/services/ServiceWorker.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

ServiceWorker::ServiceWorker(std::string name) : _name(std::move(name)), _thread([this] { Run(); }) {}

ServiceWorker::~ServiceWorker() { Stop(); }

void ServiceWorker::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _tasks.clear();
    }
    _wake.notify_all();
    _idle.notify_all();
    if (_thread.joinable() && !IsWorkerThread()) _thread.join();
}

void ServiceWorker::Post(std::function<void()> task, std::chrono::milliseconds delay) {
    {
        std::lock_guard lock(_mutex);
        if (_stop) return;
        _tasks.emplace(std::make_pair(Clock::now() + delay, _sequence++), std::move(task));
    }
    _wake.notify_all();
}

void ServiceWorker::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _stop || (_tasks.empty() && !_running); });
}

void ServiceWorker::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        if (_stop) break;
        if (_tasks.empty()) {
            _idle.notify_all();
            _wake.wait(lock);
            continue;
        }
        auto first = _tasks.begin();
        if (first->first.first > Clock::now()) {
            _wake.wait_until(lock, first->first.first);
            continue;
        }
        std::function<void()> task = std::move(first->second);
        _tasks.erase(first);
        _running = true;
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
        _running = false;
    }
    _idle.notify_all();
}

}  // namespace engine
