#pragma once
// Runs actions queued from any thread on the main thread, in queue order,
// in a later frame than the one they were queued in (never inside the call
// that queues them). The queue belongs to the process; the component on the
// persistent scene object "MainThreadDispatcher" runs it from its OnFrame,
// so ask for Instance() once on the main thread (the ad manager does on its
// first frame) before relying on queued actions being run.
//
//   MainThreadDispatcher::Instance();                 // main thread, once
//   MainThreadDispatcher::Enqueue([] { ... });        // any thread
//
// An action that throws is logged as an error; the ones after it still run.
#include <cstddef>
#include <functional>

#include "engine/core/Component.h"

namespace engine {

class MainThreadDispatcher final : public Component {
public:
    static constexpr const char* kTypeName = "MainThreadDispatcher";

    // Found among the loaded scenes or created; persistent across scene
    // loads. Main thread only (it also records which thread that is).
    static MainThreadDispatcher& Instance();
    // Whether an instance exists (main thread only).
    static bool Exists();

    // Any thread.
    static void Enqueue(std::function<void()> action);
    static size_t PendingCount();
    // Drops every queued action (shutdown, tests).
    static void DiscardPending();
    // True on the thread that first asked for the instance.
    static bool IsMainThread();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;
};

}  // namespace engine
