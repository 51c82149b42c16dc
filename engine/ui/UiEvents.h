#pragma once
// The pointer side of the UI: an engine module that, at the start of every
// frame, takes the pointer events fed to it since the last frame and turns
// them into clicks and drags. It also runs the layout pass (CanvasLayout) at
// the end of every frame, after the game code and before drawing; that
// layout is what the next frame's input hits (at the first frame the pass
// runs before the input). Changes made between frames are placed at the
// next frame's end.
// - Hit testing walks the canvases from the topmost down (the reverse of
//   draw order) and takes the first graphic under the pointer that is a
//   raycast target, inside every scroll view that clips it, with no canvas
//   group above it that lets the pointer through. Transparent graphics count:
//   a full-screen invisible image catches the pointer.
// - From the element hit on the way down, the nearest Button on it or above
//   it is pressed, and the nearest DragHandler on it or above it is the
//   drag's candidate. A click needs the pointer to come up over the same
//   button, which must still be interactable (its own flag and the groups
//   above it); a non-interactable button still catches the pointer.
// - The drag begins once the pointer has moved dragThreshold pixels from
//   where it went down (on its first movement for a handler that asks for
//   it): OnBeginDrag, then OnDrag in the same move, OnDrag on
//   each later move, OnEndDrag at release (after a click, when there is one).
//   A drag taken by another object than the pressed button cancels the press.
// - A turn of the mouse wheel goes to the nearest scroll view on or above
//   the element under the pointer.
#include <optional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/Vec2Int.h"
#include "engine/ui/UiElement.h"

namespace engine {

class Button;
class Component;

class UiEvents : public EngineModule {
public:
    explicit UiEvents(Vec2Int screenSize = {540, 960});
    ~UiEvents() override;
    UiEvents(const UiEvents&) = delete;
    UiEvents& operator=(const UiEvents&) = delete;

    static UiEvents* Current();

    // Queues a platform event for the next BeforeFrame. Resize events
    // change the screen size at once; key and quit events are ignored.
    void Feed(const InputEvent& event);
    void Feed(const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events) Feed(e);
    }
    void SetScreenSize(Vec2Int size);

    void SetDragThreshold(float pixels) { _dragThreshold = pixels < 0 ? 0 : pixels; }
    float DragThreshold() const { return _dragThreshold; }

    // The topmost element that catches the pointer at `screenPoint`.
    std::optional<UiElement> Raycast(Vec2 screenPoint) const;
    bool IsPointerOverUi(Vec2 screenPoint) const { return Raycast(screenPoint).has_value(); }
    bool IsPointerDown() const { return _down; }
    bool IsDragging() const { return _dragging; }

    void BeforeFrame() override;
    void EndOfFrame() override;

private:
    void Handle(const InputEvent& event);
    void PointerDown(Vec2 p);
    void PointerMove(Vec2 p);
    void PointerUp(Vec2 p);
    void Wheel(Vec2 p, Vec2 notches);
    Button* ButtonUnder(Vec2 p) const;
    enum class DragStep { Begin, Move, End };
    void Deliver(DragStep step, Vec2 p, Vec2 delta);

    std::vector<InputEvent> _queue;
    bool _laidOut = false;  // a layout pass ran since the last frame's input
    float _dragThreshold = 8.0f;
    bool _down = false;
    bool _dragging = false;
    Vec2 _pressPosition;
    Vec2 _lastPosition;
    Ref<Button> _pressed;
    Ref<Component> _dragTarget;
};

}  // namespace engine
