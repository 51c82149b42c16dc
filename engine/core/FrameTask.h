#pragma once
// Frame tasks: C++20 coroutines owned by a component and stepped by the
// frame loop. A task is created suspended and started by
// Component::StartTask, which runs its first step at once. Each step ends in
//   co_await Seconds{t};          // t seconds of game time
//   co_await UnscaledSeconds{t};  // t seconds of unscaled time
//   co_await NextFrame{};         // the next frame's task phase
//   co_await handle;              // until another started task has ended
//   co_await SomeTask();          // start a task with the same owner, wait for it
// or by returning. A task ends when its owner is deactivated or destroyed, or
// when its handle is stopped. No exception may escape a task's body.
#include "engine/core/Portability.h"
#include <cstdint>
#include <utility>

namespace engine {

class TaskScheduler;

struct TaskHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNone() const { return index == 0; }
    // True while the task has not ended.
    bool IsRunning() const;
    // Ends the task; its waiters resume. Safe on ended or empty handles.
    void Stop() const;
    bool operator==(const TaskHandle&) const = default;
};

struct Seconds {
    float seconds;
};
struct UnscaledSeconds {
    float seconds;
};
struct NextFrame {};

class FrameTask {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        uint32_t record = 0;  // scheduler slot, set when started

        FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;

        // Waits are registered with the scheduler of the running task.
        struct TimeAwaiter {
            uint32_t record;
            float seconds;
            bool unscaled;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) const noexcept;
            void await_resume() const noexcept {}
        };
        struct FrameAwaiter {
            uint32_t record;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) const noexcept;
            void await_resume() const noexcept {}
        };
        struct TaskAwaiter {
            uint32_t record;
            TaskHandle target;
            bool await_ready() const noexcept { return !target.IsRunning(); }
            void await_suspend(Handle) const noexcept;
            void await_resume() const noexcept {}
        };

        TimeAwaiter await_transform(Seconds s) const noexcept { return {record, s.seconds, false}; }
        TimeAwaiter await_transform(UnscaledSeconds s) const noexcept { return {record, s.seconds, true}; }
        FrameAwaiter await_transform(NextFrame) const noexcept { return {record}; }
        TaskAwaiter await_transform(TaskHandle h) const noexcept { return {record, h}; }
        TaskAwaiter await_transform(FrameTask&& child) const;
    };

    FrameTask() = default;
    FrameTask(FrameTask&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    FrameTask& operator=(FrameTask&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() { Reset(); }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit FrameTask(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

}  // namespace engine
