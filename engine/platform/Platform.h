#pragma once
#include <vector>

#include "engine/platform/InputEvent.h"
#include "engine/platform/Key.h"
#include "engine/platform/Vec2Int.h"

namespace engine {

// The window, its input and its clock, as the frame loop sees them.
// Call PollEvents once per frame, before anything reads KeyWentDown.
class Platform {
public:
    virtual ~Platform() = default;

    // Appends this frame's events to `out`. Returns false once quit was requested.
    virtual bool PollEvents(std::vector<InputEvent>& out) = 0;
    // Presents the frame; paces to the target frame rate when vsync does not.
    virtual void SwapBuffers() = 0;
    // Drawable size in pixels.
    virtual Vec2Int ScreenSize() const = 0;
    int Width() const { return ScreenSize().x; }
    int Height() const { return ScreenSize().y; }
    // True when `key` went down during the last PollEvents (repeats excluded).
    virtual bool KeyWentDown(Key key) const = 0;
    virtual bool QuitRequested() const = 0;
    // Monotonic seconds since an arbitrary start.
    virtual double NowSeconds() const = 0;
    // True when a current OpenGL context exists for the renderer.
    virtual bool HasGraphics() const = 0;
    // 0 means unpaced.
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    // Sleeps until an event is waiting (left for PollEvents) or `maxSeconds`
    // have passed: a loop with nothing to draw. Without a window, returns at once.
    virtual void WaitForEvent(double /*maxSeconds*/) {}
};

}  // namespace engine
