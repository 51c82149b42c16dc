#pragma once
#include "engine/ui/PointerData.h"

namespace engine {

// Implemented by components that take drags (alongside Component):
//   class Joystick : public Component, public DragHandler { ... };
// The pointer goes down on an element; the nearest component with this
// interface on that element or above it gets the drag. Once the pointer has
// moved past the drag threshold it receives OnBeginDrag and OnDrag, then
// OnDrag for every later move, and OnEndDrag where the pointer is released.
// A handler that is inactive or disabled at an event does not get it.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerData& /*pointer*/) {}
    virtual void OnDrag(const PointerData& /*pointer*/) {}
    virtual void OnEndDrag(const PointerData& /*pointer*/) {}
    // True for a control whose drag begins with the pointer's first movement
    // instead of past the drag threshold (an aim that follows the finger at once).
    // A press and release without movement is no drag either way.
    virtual bool BeginsOnFirstMove() const { return false; }
};

}  // namespace engine
