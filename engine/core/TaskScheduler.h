#pragma once
// Keeps every running frame task: who owns it, what it waits for, and who
// waits for it. Due tasks resume in the frame loop's task phase, in the
// order in which they began waiting.
#include <cstdint>
#include <queue>
#include <cstddef>
#include <vector>

#include "engine/core/FrameTask.h"

namespace engine {

class Component;

class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();

    static TaskScheduler& Current();

    TaskHandle Start(Component& owner, FrameTask task);
    void Stop(TaskHandle handle);
    void StopAllOf(const Component& owner);
    bool IsRunning(TaskHandle handle) const;

    // Resumes every task whose wait is over at these clocks.
    void RunDue(double gameTime, double unscaledTime);

    size_t RunningCount() const { return _live; }
    // Drops every task without resuming it (engine shutdown).
    void Clear();

    // Called by the awaiters of the running task.
    void WaitTime(uint32_t record, float seconds, bool unscaled);
    void WaitFrame(uint32_t record);
    void WaitTask(uint32_t record, TaskHandle target);
    TaskHandle StartChild(uint32_t parentRecord, FrameTask task);

    void SetClocks(double gameTime, double unscaledTime) {
        _gameTime = gameTime;
        _unscaledTime = unscaledTime;
    }

private:
    struct Record {
        FrameTask::Handle handle;
        Component* owner = nullptr;
        uint32_t generation = 1;
        uint32_t waitSeq = 0;  // identifies the current wait; stale heap entries differ
        bool live = false;
        bool running = false;
        bool stopRequested = false;
        std::vector<uint32_t> waiters;  // records waiting for this one (by index+generation)
        std::vector<uint32_t> waiterGenerations;
    };
    struct Wake {
        double time;
        uint64_t order;
        uint32_t record;
        uint32_t generation;
        uint32_t waitSeq;
        bool operator>(const Wake& o) const { return time != o.time ? time > o.time : order > o.order; }
    };
    struct Due {
        uint64_t order;
        uint32_t record;
        uint32_t generation;
        uint32_t waitSeq;
    };

    void Resume(uint32_t index);
    void Finish(uint32_t index);
    uint32_t Allocate();

    std::vector<Record> _records;
    std::vector<uint32_t> _free;
    std::priority_queue<Wake, std::vector<Wake>, std::greater<Wake>> _gameHeap, _unscaledHeap;
    std::vector<Due> _nextFrame;
    std::vector<Due> _scratch;
    uint64_t _order = 0;
    size_t _live = 0;
    double _gameTime = 0, _unscaledTime = 0;
};

}  // namespace engine
