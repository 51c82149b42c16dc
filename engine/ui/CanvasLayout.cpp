/*
 * Walks the tree of each canvas in draw order and runs the enabled vertical layouts it meets,
 * visiting children first.
 */
#include "engine/ui/CanvasLayout.h"

#include "engine/core/ComponentTypeOf.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {

void CanvasLayout::LayOutAll() {
    for (Canvas* canvas : Canvas::DrawOrder()) LayOut(*canvas);
}

void CanvasLayout::LayOut(Canvas& canvas) { Arrange(canvas.Owner()); }

void CanvasLayout::Arrange(SceneObject& object) {
    // Stopping here leaves the whole subtree with the places it had before.
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    for (int i = 0; i < object.ChildCount(); ++i) Arrange(object.Child(i));
    // By the registered type: every UI object is visited every frame.
    const ComponentType* layoutType = &ComponentTypeOf<VerticalLayout>();
    // The exact type match is what makes the static_cast valid.
    for (const auto& c : object.Components())
        if (&c->Type() == layoutType && c->Enabled()) static_cast<VerticalLayout*>(c.get())->Arrange();
}

}  // namespace engine
