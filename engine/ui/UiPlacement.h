#pragma once
#include "engine/core/Vec2.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Where a UI element sits on the screen: its own rectangle in local units
// (canvas units, scaled by every scale above it) and the mapping of local
// units to screen pixels. The local origin is the element's pivot.
struct UiPlacement {
    Vec2 origin;           // screen pixels of local (0, 0)
    Vec2 scale{1, 1};      // pixels per local unit
    Vec2 localMin;         // the rectangle in local units
    Vec2 localMax;

    Vec2 ToScreen(Vec2 local) const { return {origin.x + local.x * scale.x, origin.y + local.y * scale.y}; }
    Vec2 ToLocal(Vec2 screen) const {
        return {scale.x != 0 ? (screen.x - origin.x) / scale.x : 0.0f,
                scale.y != 0 ? (screen.y - origin.y) / scale.y : 0.0f};
    }
    Vec2 LocalSize() const { return localMax - localMin; }
    UiRect ScreenRect() const {
        const Vec2 a = ToScreen(localMin), b = ToScreen(localMax);
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
};

}  // namespace engine
