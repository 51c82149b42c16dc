/*
 * Runs coroutine frames through reusable records. Start takes over a frame and resumes it at once,
 * the awaiters file the running task under a time, the next frame or another task, and RunDue
 * resumes what has come due. Finish ends a task that returned or was stopped, and wakes its
 * waiters. Handles and queued waits carry a generation, and stale ones are skipped rather than
 * removed. A resume can start tasks and grow the record vector, so references into it must not be
 * kept across one.
 */
#include "engine/core/TaskScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
TaskScheduler* g_scheduler = nullptr;
// Without it, a one-second wait over ten frames of 0.1 would miss its frame, since those doubles
// add up to 0.9999999999999999.
constexpr double kTimeEpsilon = 1e-6;  // frame sums drift in the last bits
}  // namespace

TaskScheduler::TaskScheduler() {
    // Slot 0 stays unused, so Stop and IsRunning can take index 0 as no task.
    _records.resize(1);
    g_scheduler = this;
}

TaskScheduler::~TaskScheduler() {
    Clear();
    if (g_scheduler == this) g_scheduler = nullptr;
}

void TaskScheduler::Clear() {
    for (size_t i = 1; i < _records.size(); ++i) {
        Record& r = _records[i];
        if (r.live && r.handle) {
            FrameTask::Handle h = r.handle;
            // The record is emptied before the frame is destroyed, because destructors of the
            // task's locals may call back into the scheduler and must not find it live.
            r.handle = {};
            r.live = false;
            if (r.owner) std::erase(r.owner->_tasks, static_cast<uint32_t>(i));
            h.destroy();
        }
    }
    _records.clear();
    _records.resize(1);
    _free.clear();
    _gameHeap = {};
    _unscaledHeap = {};
    _nextFrame.clear();
    _live = 0;
}

TaskScheduler& TaskScheduler::Current() {
    if (!g_scheduler) {
        static TaskScheduler fallback;
        g_scheduler = &fallback;
    }
    return *g_scheduler;
}

uint32_t TaskScheduler::Allocate() {
    if (!_free.empty()) {
        uint32_t i = _free.back();
        _free.pop_back();
        return i;
    }
    _records.emplace_back();
    return static_cast<uint32_t>(_records.size() - 1);
}

TaskHandle TaskScheduler::Start(Component& owner, FrameTask task) {
    FrameTask::Handle h = task.Release();
    if (!h) return {};
    if (!owner.Owner().ActiveInHierarchy() || owner.IsDestroyPending()) {
        Log::Warning("A frame task cannot start on \"{0}\": the object is inactive", owner.Owner().Name());
        h.destroy();
        return {};
    }
    const uint32_t index = Allocate();
    Record& r = _records[index];
    r.handle = h;
    r.owner = &owner;
    r.live = true;
    r.running = false;
    r.stopRequested = false;
    r.waiters.clear();
    r.waiterGenerations.clear();
    h.promise().record = index;
    owner._tasks.push_back(index);
    ++_live;
    // Taken before the first step: a task that ends within it bumps the generation, so the
    // caller's handle already reads as not running.
    const TaskHandle handle{index, r.generation};
    Resume(index);
    return handle;
}

void TaskScheduler::Resume(uint32_t index) {
    FrameTask::Handle h = _records[index].handle;
    _records[index].running = true;
    h.resume();
    Record& r = _records[index];  // the vector may have grown during the step
    r.running = false;
    // A stop asked for during the step takes effect here, once the coroutine is suspended;
    // destroying a frame while it executes is undefined.
    if (h.done() || r.stopRequested) Finish(index);
}

void TaskScheduler::Finish(uint32_t index) {
    Record& r = _records[index];
    if (!r.live) return;
    FrameTask::Handle h = r.handle;
    r.handle = {};
    r.live = false;
    if (r.owner) std::erase(r.owner->_tasks, index);
    r.owner = nullptr;
    std::vector<uint32_t> waiters = std::move(r.waiters);
    std::vector<uint32_t> waiterGens = std::move(r.waiterGenerations);
    r.waiters.clear();
    r.waiterGenerations.clear();
    // Makes handles and queued waits for this slot stale before it is reused; 0 is skipped when
    // the counter wraps.
    ++r.generation;
    if (r.generation == 0) r.generation = 1;
    _free.push_back(index);
    --_live;
    if (h) h.destroy();
    // Waiters resume at once, not in the next frame. The lists were moved out first, since the
    // slot may hold a new task by now.
    for (size_t i = 0; i < waiters.size(); ++i) {
        const uint32_t w = waiters[i];
        if (w < _records.size() && _records[w].live && _records[w].generation == waiterGens[i] && !_records[w].running)
            Resume(w);
    }
}

void TaskScheduler::Stop(TaskHandle handle) {
    if (handle.index == 0 || handle.index >= _records.size()) return;
    Record& r = _records[handle.index];
    if (!r.live || r.generation != handle.generation) return;
    if (r.running) {
        r.stopRequested = true;
        return;
    }
    Finish(handle.index);
}

void TaskScheduler::StopAllOf(const Component& owner) {
    // A copy, because Finish erases from the owner's list while this loop runs.
    const std::vector<uint32_t> tasks = owner._tasks;
    for (uint32_t i : tasks) Stop({i, _records[i].generation});
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    if (handle.index == 0 || handle.index >= _records.size()) return false;
    const Record& r = _records[handle.index];
    return r.live && r.generation == handle.generation && !r.stopRequested;
}

void TaskScheduler::WaitTime(uint32_t record, float seconds, bool unscaled) {
    Record& r = _records[record];
    ++r.waitSeq;
    // At game time 10, a wait of 0.5 falls due at 10.5. A wait of zero filed during RunDue's
    // resumes is left for the next call, because the heaps are drained first.
    Wake w{(unscaled ? _unscaledTime : _gameTime) + seconds, _order++, record, r.generation, r.waitSeq};
    (unscaled ? _unscaledHeap : _gameHeap).push(w);
}

void TaskScheduler::WaitFrame(uint32_t record) {
    Record& r = _records[record];
    ++r.waitSeq;
    _nextFrame.push_back({_order++, record, r.generation, r.waitSeq});
}

void TaskScheduler::WaitTask(uint32_t record, TaskHandle target) {
    Record& r = _records[record];
    ++r.waitSeq;
    Record& t = _records[target.index];
    t.waiters.push_back(record);
    t.waiterGenerations.push_back(r.generation);
}

TaskHandle TaskScheduler::StartChild(uint32_t parentRecord, FrameTask task) {
    Component* owner = _records[parentRecord].owner;
    if (!owner) return {};
    return Start(*owner, std::move(task));
}

void TaskScheduler::RunDue(double gameTime, double unscaledTime) {
    SetClocks(gameTime, unscaledTime);
    _scratch.clear();
    _scratch.swap(_nextFrame);
    auto drain = [this](auto& heap, double now) {
        while (!heap.empty() && heap.top().time <= now + kTimeEpsilon) {
            const Wake& w = heap.top();
            _scratch.push_back({w.order, w.record, w.generation, w.waitSeq});
            heap.pop();
        }
    };
    drain(_gameHeap, gameTime);
    drain(_unscaledHeap, unscaledTime);
    // The order of waiting decides, not the deadline: if a 2 s wait was filed before a 1 s wait
    // and both are due now, the 2 s one resumes first.
    std::sort(_scratch.begin(), _scratch.end(), [](const Due& a, const Due& b) { return a.order < b.order; });
    const std::vector<Due> due = std::move(_scratch);
    _scratch = {};
    for (const Due& d : due) {
        const Record& r = _records[d.record];
        // A task resumed earlier in this list may have stopped this one or set it waiting anew, so
        // each entry is checked just before use.
        if (r.live && r.generation == d.generation && r.waitSeq == d.waitSeq && !r.running) Resume(d.record);
    }
}

bool TaskHandle::IsRunning() const { return TaskScheduler::Current().IsRunning(*this); }
void TaskHandle::Stop() const { TaskScheduler::Current().Stop(*this); }

void FrameTask::promise_type::unhandled_exception() const noexcept {
    // Nothing is rethrown, so the coroutine reaches its final suspend point and Resume finishes it
    // like a normal end, waiters included.
    Log::Error("A frame task ended with an exception");
}
void FrameTask::promise_type::TimeAwaiter::await_suspend(Handle) const noexcept {
    TaskScheduler::Current().WaitTime(record, seconds, unscaled);
}
void FrameTask::promise_type::FrameAwaiter::await_suspend(Handle) const noexcept {
    TaskScheduler::Current().WaitFrame(record);
}
void FrameTask::promise_type::TaskAwaiter::await_suspend(Handle) const noexcept {
    TaskScheduler::Current().WaitTask(record, target);
}
FrameTask::promise_type::TaskAwaiter FrameTask::promise_type::await_transform(FrameTask&& child) const {
    return {record, TaskScheduler::Current().StartChild(record, std::move(child))};
}

}  // namespace engine
