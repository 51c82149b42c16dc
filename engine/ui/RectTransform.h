#pragma once
// A UI element's rectangle, placed inside its parent's rectangle:
// - the anchors (0..1 of the parent's size) give the part of the parent the
//   element is attached to: equal anchors pin a point, unequal ones stretch;
// - sizeDelta is the size beyond the anchors' span (the whole size when the
//   anchors are equal);
// - the pivot (0..1 of the element's own size) is the point that
//   anchoredPosition places, relative to the anchors' point at the pivot.
// Units are canvas units. An object under a canvas without a RectTransform
// takes its parent's rectangle. The object's local scale (x, y) scales the
// element and everything below it about the pivot, and its local rotation
// about the axis normal to the screen turns them about the pivot
// (counter-clockwise for positive angles; turns about the screen's own axes
// are ignored). Its position is not used. Not drawn unless a Canvas is above it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Vec2.h"
#include "engine/ui/UiPlacement.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class UiFeedback { Excluded, Included };

class RectTransform : public Component {
public:
    static constexpr const char* kTypeName = "RectTransform";
    static void DescribeFields(ComponentTypeBuilder<RectTransform>& t);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Anchors at both corners of the parent and no size of its own: the
    // element covers its parent exactly.
    void Stretch();
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // Where the element is now (nullopt when no canvas is above it).
    std::optional<UiPlacement> Placement() const;
    // The element's rectangle in screen pixels; empty when no canvas is above it.
    UiRect ScreenRect() const;
    // The element's size in its own units.
    Vec2 Size() const;

    // The placement of `child` inside a parent placed at `parent`. Press
    // feedback is only seen, never felt: drawing includes it, hit testing and
    // ScreenRect leave it out, so a tap near a button's edge cannot miss it.
    static UiPlacement PlaceChild(const UiPlacement& parent, const SceneObject& child,
                                  UiFeedback feedback = UiFeedback::Excluded);
    // The placement of any object under a canvas (nullopt when there is none).
    static std::optional<UiPlacement> PlacementOf(const SceneObject& object);

    // A press feedback scale on top of the object's own (set by Button).
    void SetFeedbackScale(float s) { _feedbackScale = s; }
    float FeedbackScale() const { return _feedbackScale; }

private:
    float _feedbackScale = 1.0f;
};

}  // namespace engine
