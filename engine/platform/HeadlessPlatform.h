#pragma once
#include <array>
#include <chrono>
#include <deque>

#include "engine/platform/Platform.h"

namespace engine {

enum class HeadlessClock {
    Real,    // NowSeconds follows the steady clock
    Manual,  // NowSeconds moves only through AdvanceSeconds
};

struct HeadlessPlatformOptions {
    Vec2Int size{540, 960};
    HeadlessClock clock = HeadlessClock::Real;
};

// A platform without a window or OpenGL: tests, benchmarks and the autoplay
// script its input. Queued events are delivered by the next PollEvents, in
// the order they were pushed.
class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(HeadlessPlatformOptions options = {});

    bool PollEvents(std::vector<InputEvent>& out) override;
    void SwapBuffers() override { ++_framesPresented; }
    Vec2Int ScreenSize() const override { return _size; }
    bool KeyWentDown(Key key) const override;
    bool QuitRequested() const override { return _quitRequested; }
    double NowSeconds() const override;
    bool HasGraphics() const override { return false; }
    void SetTargetFrameRate(int framesPerSecond) override { _targetFrameRate = framesPerSecond; }

    // Scripting.
    void PushEvent(const InputEvent& event) { _queue.push_back(event); }
    void PressKey(Key key) { PushEvent(InputEvent::KeyDown(key)); }
    void PointerDown(Vec2 position) { PushEvent(InputEvent::PointerDown(position)); }
    void PointerMove(Vec2 position) { PushEvent(InputEvent::PointerMove(position)); }
    void PointerUp(Vec2 position) { PushEvent(InputEvent::PointerUp(position)); }
    // Delivered as a Resize event; ScreenSize changes when it is polled.
    void Resize(Vec2Int size) { PushEvent(InputEvent::Resize(size)); }
    void RequestQuit() { PushEvent(InputEvent::Quit()); }
    // Only moves the Manual clock; ignored by the Real one.
    void AdvanceSeconds(double seconds);

    int FramesPresented() const { return _framesPresented; }
    int TargetFrameRate() const { return _targetFrameRate; }
    size_t PendingEvents() const { return _queue.size(); }

private:
    Vec2Int _size;
    HeadlessClock _clock;
    std::chrono::steady_clock::time_point _start;
    double _manualSeconds = 0.0;
    std::deque<InputEvent> _queue;
    std::array<bool, static_cast<size_t>(Key::Count)> _wentDown{};
    bool _quitRequested = false;
    int _framesPresented = 0;
    int _targetFrameRate = 60;
};

}  // namespace engine
