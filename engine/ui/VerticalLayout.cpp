/*
 * Stacks children by writing to their RectTransform fields while a running offset moves down from
 * the top edge; the final offset becomes the content height.
 */
#include "engine/ui/VerticalLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayout::DescribeFields(ComponentTypeBuilder<VerticalLayout>& t) {
    t.Field("spacing", &VerticalLayout::spacing)
        .Field("paddingTop", &VerticalLayout::paddingTop)
        .Field("paddingBottom", &VerticalLayout::paddingBottom)
        .Field("paddingLeft", &VerticalLayout::paddingLeft)
        .Field("paddingRight", &VerticalLayout::paddingRight)
        .Field("stretchWidth", &VerticalLayout::stretchWidth)
        .Field("fitHeight", &VerticalLayout::fitHeight);
}

void VerticalLayout::Arrange() {
    const SceneObject& o = Owner();
    float y = paddingTop;
    int placed = 0;
    for (int i = 0; i < o.ChildCount(); ++i) {
        SceneObject& child = o.Child(i);
        RectTransform* rt = child.GetComponent<RectTransform>();
        if (!rt || !child.ActiveSelf() || child.IsDestroyPending()) continue;
        // Skipped children leave no gap. Unscaled heights 40 and 60 with spacing 10 and paddings
        // of 5 land at -5 and -55, and the content height is 120.
        if (placed > 0) y += spacing;
        rt->anchorMin.y = rt->anchorMax.y = 1.0f;
        rt->pivot = {0.5f, 1.0f};
        if (stretchWidth) {
            rt->anchorMin.x = 0.0f;
            rt->anchorMax.x = 1.0f;
            // With the anchors at both edges, sizeDelta.x is relative to the parent's width, hence
            // the negative value.
            rt->sizeDelta.x = -(paddingLeft + paddingRight);
        } else {
            rt->anchorMin.x = rt->anchorMax.x = 0.5f;
        }
        rt->anchoredPosition = {(paddingLeft - paddingRight) * 0.5f, -y};
        y += rt->sizeDelta.y * child.LocalScale().y;
        ++placed;
    }
    _contentHeight = y + paddingBottom;
    if (fitHeight) {
        RectTransform* own = o.GetComponent<RectTransform>();
        // With the vertical anchors apart, sizeDelta.y would not be the height itself, so it is
        // left alone.
        if (own && own->anchorMin.y == own->anchorMax.y) own->sizeDelta.y = _contentHeight;
    }
}

}  // namespace engine
