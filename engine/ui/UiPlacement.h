#pragma once
#include "engine/core/Vec2.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Where a UI element sits on the screen: its own rectangle in local units
// (canvas units, scaled by every scale above it) and the mapping of local
// units to screen pixels. The local origin is the element's pivot.
//
// Elements turned about their pivot (and everything below them) are laid out
// unturned, in "frame" pixels; `turn` then carries frame pixels to the
// screen. ToScreen, ScreenRect and the rectangles graphics draw in are frame
// pixels; they equal screen pixels wherever nothing above is turned.
struct UiTurn {
    Vec2 axis{1, 0};   // where the frame's x axis points on the screen (cos, sin)
    Vec2 shift{0, 0};  // screen pixels of the frame's (0, 0)

    bool IsIdentity() const { return axis.x == 1 && axis.y == 0 && shift.x == 0 && shift.y == 0; }
    Vec2 Apply(Vec2 p) const { return {axis.x * p.x - axis.y * p.y + shift.x, axis.y * p.x + axis.x * p.y + shift.y}; }
    Vec2 Invert(Vec2 s) const {
        const Vec2 d = s - shift;
        return {axis.x * d.x + axis.y * d.y, -axis.y * d.x + axis.x * d.y};
    }
    // This turn after `inner` (inner applied first).
    UiTurn After(const UiTurn& inner) const {
        UiTurn t;
        t.axis = {axis.x * inner.axis.x - axis.y * inner.axis.y, axis.y * inner.axis.x + axis.x * inner.axis.y};
        t.shift = Apply(inner.shift);
        return t;
    }
    // A turn by `degrees` counter-clockwise about `pivot`.
    static UiTurn About(Vec2 pivot, float cosine, float sine) {
        UiTurn t;
        t.axis = {cosine, sine};
        t.shift = pivot - Vec2{cosine * pivot.x - sine * pivot.y, sine * pivot.x + cosine * pivot.y};
        return t;
    }
    // The screen-aligned bounds of a frame rectangle.
    UiRect Bounds(const UiRect& r) const {
        if (IsIdentity()) return r;
        const Vec2 c[4] = {Apply(r.min), Apply({r.max.x, r.min.y}), Apply(r.max), Apply({r.min.x, r.max.y})};
        UiRect b{c[0], c[0]};
        for (const Vec2& p : c) {
            b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
            b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
        }
        return b;
    }
};

struct UiPlacement {
    Vec2 origin;           // frame pixels of local (0, 0)
    Vec2 scale{1, 1};      // pixels per local unit
    Vec2 localMin;         // the rectangle in local units
    Vec2 localMax;
    UiTurn turn;           // frame pixels to screen pixels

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
