#include "engine/services/MainThreadDispatcher.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {

namespace {

struct Queued {
    long stamp;  // runs in the first frame after this one
    std::function<void()> action;
};

struct DispatchQueue {
    std::mutex mutex;
    std::deque<Queued> actions;
    // The frame of the last run; actions queued off the main thread carry
    // it, so they run at the next run, whichever frame that is.
    std::atomic<long> lastRunFrame{0};
    std::atomic<std::thread::id> mainThread{};
};

DispatchQueue& Queue() {
    static DispatchQueue q;
    return q;
}

Ref<MainThreadDispatcher> g_instance;

}  // namespace

bool MainThreadDispatcher::IsMainThread() { return Queue().mainThread.load() == std::this_thread::get_id(); }

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    Queue().mainThread.store(std::this_thread::get_id());
    if (MainThreadDispatcher* d = g_instance.Get()) return *d;
    Engine& engine = Engine::Get();
    auto found = engine.FindComponents<MainThreadDispatcher>();
    if (!found.empty()) {
        g_instance = found.front();
        return *found.front();
    }
    MainThreadDispatcher& made = engine.CreateObject("MainThreadDispatcher").AddComponent<MainThreadDispatcher>();
    g_instance = made;
    return made;
}

bool MainThreadDispatcher::Exists() { return g_instance.Get() != nullptr; }

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    DispatchQueue& q = Queue();
    long stamp = q.lastRunFrame.load();
    if (IsMainThread())
        if (Engine* e = Engine::TryGet()) stamp = e->FrameCount();
    std::lock_guard lock(q.mutex);
    q.actions.push_back({stamp, std::move(action)});
}

size_t MainThreadDispatcher::PendingCount() {
    DispatchQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    return q.actions.size();
}

void MainThreadDispatcher::DiscardPending() {
    DispatchQueue& q = Queue();
    std::deque<Queued> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.actions);
    }
}

void MainThreadDispatcher::OnCreate() {
    if (MainThreadDispatcher* d = g_instance.Get(); d && d != this) {
        Owner().Destroy();
        return;
    }
    g_instance = this;
    DispatchQueue& q = Queue();
    q.mainThread.store(std::this_thread::get_id());
    // A new dispatcher may run in a new engine whose frames count from 1:
    // what is queued runs from its first frame on.
    const long frame = Engine::Get().FrameCount();
    q.lastRunFrame.store(frame);
    {
        std::lock_guard lock(q.mutex);
        for (Queued& a : q.actions) a.stamp = std::min(a.stamp, frame);
    }
    Owner().SurviveSceneLoads();
}

void MainThreadDispatcher::OnFrame() {
    if (g_instance.Get() != this) return;
    DispatchQueue& q = Queue();
    const long frame = Engine::Get().FrameCount();
    q.lastRunFrame.store(frame);
    // One action at a time, so an action may queue more (they wait for the
    // next frame) and queue order holds across threads.
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(q.mutex);
            if (q.actions.empty() || q.actions.front().stamp >= frame) break;
            action = std::move(q.actions.front().action);
            q.actions.pop_front();
        }
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("A main-thread action failed: {0}", e.what());
        } catch (...) {
            Log::Error("A main-thread action failed");
        }
    }
}

void MainThreadDispatcher::OnDestroyed() {
    if (g_instance.Get() == this) g_instance.Reset();
}

}  // namespace engine
