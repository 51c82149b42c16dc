/*
 * Flattens a canvas tree into a list of elements, each carrying the placement, clip, opacity and
 * tint its graphic needs. Visit hands its state down by value, so what one branch changes never
 * reaches its siblings. The pass decides only whether placements include the UI feedback.
 */
#include "engine/ui/CanvasWalker.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void CanvasWalker::Collect(Canvas& canvas, UiPass pass, std::vector<UiElement>& out) {
    State root{canvas.RootPlacement(), UiRect::Unbounded(), 1.0f, true};
    // A portrait column in a wider window: what lies outside it (a panel parked
    // off to the side until it slides in) stays unseen and untouchable there.
    if (canvas.maxAspect > 0) root.clip = root.placement.ScreenRect();
    Visit(canvas.Owner(), root, true, pass, out);
}

void CanvasWalker::Visit(SceneObject& object, const State& parent, bool isRoot, UiPass pass,
                         std::vector<UiElement>& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    // A copy, so that the parent's state stays intact for the next sibling.
    State s = parent;
    if (!isRoot)
        s.placement = RectTransform::PlaceChild(parent.placement, object,
                                                pass == UiPass::Drawing ? UiFeedback::Included : UiFeedback::Excluded);
    const UiRect rect = s.placement.ScreenRect();
    // The tint is not part of State, so it colours this object's graphics and not its children's.
    Color tint = Color::White();
    bool clips = false;
    // Settings are gathered before any graphic is listed, so a group placed after a graphic on the
    // same object still fades it. An alpha of 0.5 under another 0.5 gives 0.25.
    for (const auto& c : object.Components()) {
        if (!c->Enabled() || c->IsDestroyPending()) continue;
        Component* comp = c.get();
        if (auto* g = dynamic_cast<CanvasGroup*>(comp)) {
            s.alpha *= g->alpha;
            s.blocks = s.blocks && g->blocksRaycasts;
        } else if (auto* b = dynamic_cast<Button*>(comp)) {
            tint = b->CurrentTint();
        } else if (dynamic_cast<ScrollRect*>(comp)) {
            clips = true;
        }
    }
    for (const auto& c : object.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->Enabled() || g->IsDestroyPending()) continue;
        UiElement e;
        e.object = &object;
        e.graphic = g;
        e.placement = s.placement;
        e.rect = rect;
        e.clip = s.clip;
        e.alpha = s.alpha;
        e.blocksRaycasts = s.blocks;
        e.tint = tint;
        out.push_back(e);
    }
    // Narrowed only after the object's own graphics are listed: a scroll view clips its children,
    // not its own background.
    if (clips) s.clip = s.clip.Intersect(rect);
    for (int i = 0; i < object.ChildCount(); ++i) Visit(object.Child(i), s, false, pass, out);
}

}  // namespace engine
