#pragma once
#include "engine/core/Vec2.h"

namespace engine {

// What a drag handler is told. Positions are screen pixels from the
// bottom-left corner of the window, as the platform reports them.
struct PointerData {
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // movement since the previous event of this drag
};

}  // namespace engine
