#include "engine/ui/CanvasLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {

void CanvasLayout::LayOutAll() {
    for (Canvas* canvas : Canvas::DrawOrder()) LayOut(*canvas);
}

void CanvasLayout::LayOut(Canvas& canvas) { Arrange(canvas.Owner()); }

void CanvasLayout::Arrange(SceneObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    for (int i = 0; i < object.ChildCount(); ++i) Arrange(object.Child(i));
    for (const auto& c : object.Components())
        if (auto* layout = dynamic_cast<VerticalLayout*>(c.get()); layout && layout->Enabled()) layout->Arrange();
}

}  // namespace engine
