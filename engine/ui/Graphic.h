#pragma once
// Base of the components that draw inside their element's rectangle (Image,
// Text). Graphics are drawn in hierarchy order: parents before children,
// siblings in order, components of one object in order. Only graphics catch
// the pointer, and only those marked as raycast targets.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/UiDrawContext.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    virtual void Draw(const UiDrawContext& context) const = 0;
    // Whether `point` hits the graphic placed at `rect`. Both are in the
    // element's frame pixels: screen pixels unless an element above is turned.
    virtual bool HitTest(Vec2 point, const UiRect& rect) const { return rect.Contains(point); }
};

}  // namespace engine
