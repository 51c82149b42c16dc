#pragma once
// A scrolling view: its own rectangle is the viewport, which clips
// everything below it (drawing and hit testing alike), and dragging anywhere
// in it moves `content`, which is kept from leaving the viewport: content
// shorter than the viewport sits at its top (or left) edge. A released drag
// glides on and slows down when inertia is on. Buttons in the list still
// take taps; a drag that starts on one scrolls instead.
#include "engine/core/Component.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component, public DragHandler {
public:
    static constexpr const char* kTypeName = "ScrollRect";
    static void DescribeFields(ComponentTypeBuilder<ScrollRect>& t);

    Ref<RectTransform> content;  // none: the first child's
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    // Fraction of the glide speed left after one second.
    float decelerationRate = 0.135f;
    // Content units moved per notch of the mouse wheel.
    float scrollSensitivity = 160.0f;

    // 1 shows the top of the content, 0 its bottom.
    void SetVerticalPosition(float normalized);
    Vec2 Velocity() const { return _velocity; }
    // The mouse wheel: notches with y > 0 (away from the user) bring the
    // top of the content into view; x > 0 its right side. Kept inside the viewport.
    void OnScroll(Vec2 notches);

    void OnBeginDrag(const PointerData& pointer) override;
    void OnDrag(const PointerData& pointer) override;
    void OnEndDrag(const PointerData& pointer) override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    RectTransform* Content() const;
    // Pixels per unit of the content's anchored position.
    Vec2 ContentScale() const;
    // Moves the content back inside the viewport; true per axis it moved.
    void Clamp(bool& movedX, bool& movedY);

    bool _dragging = false;
    Vec2 _startPosition;
    Vec2 _pointerStart;
    Vec2 _frameMove;
    Vec2 _velocity;
};

}  // namespace engine
