/*
 * Computes where UI elements land on screen by walking from the root canvas down to the element.
 * PlaceChild does one step, deriving a child's placement from its parent's, and PlacementOf chains
 * those steps; Placement, ScreenRect and Size are views of that result. Nothing is cached, so each
 * query repeats the walk and sees the current fields.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::DescribeFields(ComponentTypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

UiPlacement RectTransform::PlaceChild(const UiPlacement& parent, const SceneObject& child, UiFeedback withFeedback) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    const Vec3 s = child.LocalScale();
    // The feedback scale multiplies the object's own scale, so it reaches everything below as
    // well. PlacementOf keeps the default and leaves it out.
    const float feedback = rt && withFeedback == UiFeedback::Included ? rt->_feedbackScale : 1.0f;
    const Vec2 scale{parent.scale.x * s.x * feedback, parent.scale.y * s.y * feedback};
    if (!rt) {
        // Takes the parent's rectangle; only a scale of its own changes it.
        if (s.x == 1 && s.y == 1 && feedback == 1) return parent;
        // Without a pivot of its own the object scales about the middle of the parent's rectangle,
        // so the local bounds are rebased around that centre.
        const Vec2 centre = (parent.localMin + parent.localMax) * 0.5f;
        UiPlacement p;
        p.origin = parent.ToScreen(centre);
        p.scale = scale;
        p.localMin = parent.localMin - centre;
        p.localMax = parent.localMax - centre;
        p.turn = parent.turn;
        return p;
    }
    const Vec2 parentSize = parent.LocalSize();
    const Vec2 a0{parent.localMin.x + rt->anchorMin.x * parentSize.x, parent.localMin.y + rt->anchorMin.y * parentSize.y};
    const Vec2 a1{parent.localMin.x + rt->anchorMax.x * parentSize.x, parent.localMin.y + rt->anchorMax.y * parentSize.y};
    const Vec2 size = (a1 - a0) + rt->sizeDelta;
    // Worked on one axis: a parent from -400 to 400, anchors 0 and 1, sizeDelta -20 and pivot 0.5
    // give size 780 and pivotAt 0. The local bounds become -390 to 390, a margin of 10 on both
    // sides.
    const Vec2 pivotAt{a0.x + (a1.x - a0.x) * rt->pivot.x + rt->anchoredPosition.x,
                       a0.y + (a1.y - a0.y) * rt->pivot.y + rt->anchoredPosition.y};
    UiPlacement p;
    p.origin = parent.ToScreen(pivotAt);
    p.scale = scale;
    // Local bounds are measured from the pivot, which is the origin; that is what makes scaling
    // leave the pivot in place.
    p.localMin = {-rt->pivot.x * size.x, -rt->pivot.y * size.y};
    p.localMax = {(1 - rt->pivot.x) * size.x, (1 - rt->pivot.y) * size.y};
    p.turn = parent.turn;
    // Only the turn about the axis normal to the screen counts: where the
    // element's x axis points in the screen plane.
    const Quat& r = child.LocalRotation();
    if (!(r == Quat{})) {
        const Vec3 x = r * Vec3{1, 0, 0};
        const float length = std::sqrt(x.x * x.x + x.y * x.y);
        // If the x axis points straight along the screen normal it has no direction in the plane,
        // and dividing by its length would blow up. A cosine of exactly 1 means no turn in the
        // plane. A quarter turn gives x = (0, 1, 0), so cosine 0 and sine 1.
        if (length > 1e-6f && !(x.x / length == 1.0f)) {
            // Frames keep their axes unturned; the turn is about the pivot.
            const UiTurn own = UiTurn::About(p.origin, x.x / length, x.y / length);
            p.turn = parent.turn.After(own);
        }
    }
    return p;
}

std::optional<UiPlacement> RectTransform::PlacementOf(const SceneObject& object) {
    Canvas* canvas = Canvas::RootOf(object);
    if (!canvas) return std::nullopt;
    std::vector<const SceneObject*> chain;
    // Collected from the object upwards, then applied in reverse, because PlaceChild needs the
    // parent's placement first. The canvas's own object is left out: RootPlacement already covers
    // it.
    for (const SceneObject* o = &object; o != &canvas->Owner(); o = o->Parent()) chain.push_back(o);
    UiPlacement p = canvas->RootPlacement();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = PlaceChild(p, **it);
    return p;
}

std::optional<UiPlacement> RectTransform::Placement() const { return PlacementOf(Owner()); }

UiRect RectTransform::ScreenRect() const {
    const auto p = Placement();
    return p ? p->ScreenRect() : UiRect{};
}

Vec2 RectTransform::Size() const {
    if (const auto p = Placement()) return p->LocalSize();
    // With no canvas there is no parent size to stretch against, so only the part set by sizeDelta
    // is known.
    return sizeDelta;
}

}  // namespace engine
