/*
 * Scrolls by changing the content's anchoredPosition, which wheel, drag and glide all do before
 * calling Clamp to bring it back within the viewport. Clamp compares rectangles in screen pixels,
 * while positions and velocity are in content units, so ContentScale converts between them. During
 * a drag, OnDrag adds up the movement in _frameMove and OnFrame turns it into _velocity; once the
 * drag ends, OnFrame spends that velocity as the glide.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

void ScrollRect::DescribeFields(ComponentTypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("vertical", &ScrollRect::vertical)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

// May return null, when nothing is assigned and there is no first child or it has no
// RectTransform; callers check for that.
RectTransform* ScrollRect::Content() const {
    if (RectTransform* c = content.Get()) return c;
    const SceneObject& o = Owner();
    return o.ChildCount() > 0 ? o.Child(0).GetComponent<RectTransform>() : nullptr;
}

// anchoredPosition is measured in the parent's units, so the parent's scale counts, not the
// content's own. The fallback of 1 keeps callers from dividing by zero.
Vec2 ScrollRect::ContentScale() const {
    const RectTransform* c = Content();
    const SceneObject* parent = c ? c->Owner().Parent() : nullptr;
    const auto p = parent ? RectTransform::PlacementOf(*parent) : std::nullopt;
    if (!p || p->scale.x == 0 || p->scale.y == 0) return {1, 1};
    return p->scale;
}

void ScrollRect::Clamp(bool& movedX, bool& movedY) {
    movedX = movedY = false;
    RectTransform* c = Content();
    const auto viewPlacement = RectTransform::PlacementOf(Owner());
    if (!c || !viewPlacement) return;
    const UiRect view = viewPlacement->ScreenRect();
    const UiRect r = c->ScreenRect();
    const Vec2 scale = ContentScale();
    float dx = 0, dy = 0;
    if (vertical) {
        // y grows upwards. Content that fits, or whose top has dropped below the view's top, is
        // aligned at the top; otherwise a bottom edge above the view's bottom is pulled down. With
        // a view of 0 to 400 and content of -300 to 380, dy is 20 pixels, or 10 units at scale 2.
        if (r.Height() <= view.Height() || r.max.y < view.max.y) dy = view.max.y - r.max.y;
        else if (r.min.y > view.min.y) dy = view.min.y - r.min.y;
    }
    if (horizontal) {
        if (r.Width() <= view.Width() || r.min.x > view.min.x) dx = view.min.x - r.min.x;
        else if (r.max.x < view.max.x) dx = view.max.x - r.max.x;
    }
    // Sub-pixel corrections are rounding noise, not a collision with an end.
    if (std::fabs(dx) > 0.01f) {
        c->anchoredPosition.x += dx / scale.x;
        movedX = true;
    }
    if (std::fabs(dy) > 0.01f) {
        c->anchoredPosition.y += dy / scale.y;
        movedY = true;
    }
}

void ScrollRect::SetVerticalPosition(float normalized) {
    RectTransform* c = Content();
    const auto viewPlacement = RectTransform::PlacementOf(Owner());
    if (!c || !viewPlacement) return;
    const UiRect view = viewPlacement->ScreenRect();
    const UiRect r = c->ScreenRect();
    const float range = std::max(0.0f, r.Height() - view.Height());
    // Content 1000 high in a view of 400 has a range of 600, so 0.5 puts its top 300 pixels above
    // the view's top. Content that fits has range 0 and stays at the top for any value.
    const float top = view.max.y + (1.0f - std::clamp(normalized, 0.0f, 1.0f)) * range;
    c->anchoredPosition.y += (top - r.max.y) / ContentScale().y;
    _velocity = {};
}

void ScrollRect::OnScroll(Vec2 notches) {
    RectTransform* c = Content();
    // OnDrag recomputes the position from _startPosition, so a wheel step taken during a drag
    // would be overwritten by the next drag event.
    if (!c || _dragging) return;
    if (vertical) c->anchoredPosition.y -= notches.y * scrollSensitivity;
    if (horizontal) c->anchoredPosition.x -= notches.x * scrollSensitivity;
    _velocity = {};
    bool mx = false, my = false;
    Clamp(mx, my);
}

void ScrollRect::OnBeginDrag(const PointerData& pointer) {
    RectTransform* c = Content();
    if (!c) return;
    _dragging = true;
    _velocity = {};
    _frameMove = {};
    _startPosition = c->anchoredPosition;
    _pointerStart = pointer.pressPosition;  // the content keeps to the finger from where it went down
}

void ScrollRect::OnDrag(const PointerData& pointer) {
    RectTransform* c = Content();
    if (!_dragging || !c) return;
    const Vec2 scale = ContentScale();
    const Vec2 before = c->anchoredPosition;
    // Measured from the start of the drag rather than from the last event, so clamping loses
    // nothing: after pulling past an end, the content waits until the pointer has come back.
    Vec2 target = _startPosition;
    if (horizontal) target.x += (pointer.position.x - _pointerStart.x) / scale.x;
    if (vertical) target.y += (pointer.position.y - _pointerStart.y) / scale.y;
    c->anchoredPosition = target;
    bool mx = false, my = false;
    Clamp(mx, my);
    // Counts the movement left after clamping, summed because several events can arrive in one
    // frame. Pushing against an end thus adds no speed.
    _frameMove = _frameMove + (c->anchoredPosition - before);
}

// Keeps _velocity, which OnFrame uses for the glide.
void ScrollRect::OnEndDrag(const PointerData&) { _dragging = false; }

void ScrollRect::OnDeactivate() {
    _dragging = false;
    _velocity = {};
}

void ScrollRect::OnFrame() {
    RectTransform* c = Content();
    if (!c) return;
    const float dt = Engine::Get().UnscaledDeltaTime();
    if (_dragging) {
        if (dt > 0) {
            const Vec2 instant = _frameMove / dt;
            // Blends towards the latest speed so one jerky frame does not decide the glide: at dt
            // 0.016 the weight is 0.16, and from 0.1 seconds on it is 1. A pointer held still lets
            // the velocity fade.
            const float k = std::min(1.0f, dt * 10.0f);
            _velocity = _velocity + (instant - _velocity) * k;
        }
        _frameMove = {};
        return;
    }
    if (inertia && dt > 0 && (_velocity.x != 0 || _velocity.y != 0)) {
        c->anchoredPosition = c->anchoredPosition + _velocity * dt;
        // Raising the rate to the power dt makes the slowdown independent of frame rate: a rate of
        // 0.135 leaves about 0.37 of the speed after half a second.
        _velocity = _velocity * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (_velocity.Magnitude() < 1.0f) _velocity = {};
    } else {
        _velocity = {};
    }
    bool mx = false, my = false;
    // Runs without a glide too, so content or a viewport that changed size is brought back into
    // line. Reaching an end stops only the axis that hit it.
    Clamp(mx, my);
    if (mx) _velocity.x = 0;
    if (my) _velocity.y = 0;
}

}  // namespace engine
