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
    // Whether `screenPoint` hits the graphic placed at `rect`.
    virtual bool HitTest(Vec2 screenPoint, const UiRect& rect) const { return rect.Contains(screenPoint); }
};

}  // namespace engine
