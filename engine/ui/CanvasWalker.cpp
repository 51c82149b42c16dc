#include "engine/ui/CanvasWalker.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void CanvasWalker::Collect(Canvas& canvas, UiPass pass, std::vector<UiElement>& out) {
    State root{canvas.RootPlacement(), UiRect::Unbounded(), 1.0f, true};
    // A portrait column in a wider window: what lies outside it (a panel parked
    // off to the side until it slides in) stays unseen and untouchable there.
    if (canvas.maxAspect > 0) {
        root.clip = root.placement.ScreenRect();
        const Vec2Int screen = Canvas::ScreenSize();
        const UiRect window{{0, 0}, {static_cast<float>(screen.x), static_cast<float>(screen.y)}};
        if (!(root.clip == window)) {
            root.column = root.clip;
            root.window = window;
        }
    }
    Visit(canvas.Owner(), root, true, pass, out);
}

namespace {

bool SameRect(const UiRect& a, const UiRect& b) {
    constexpr float kSlack = 0.5f;  // pixels: rounding in the layout's sums
    return std::abs(a.min.x - b.min.x) <= kSlack && std::abs(a.min.y - b.min.y) <= kSlack &&
           std::abs(a.max.x - b.max.x) <= kSlack && std::abs(a.max.y - b.max.y) <= kSlack;
}

// A plain fill over the whole column of a letterboxed canvas is a screen's
// backdrop (a modal's dimming, an alert's shade): it covers the letterbox
// too, so nothing beside the column stays bright or takes a tap under it.
// Its children stay in the column.
bool IsColumnBackdrop(const Graphic& g, const UiPlacement& placement, const UiRect& rect, const UiRect& column) {
    if (column.Empty() || !placement.turn.IsIdentity() || !SameRect(rect, column)) return false;
    const auto* image = dynamic_cast<const Image*>(&g);
    return image && !image->sprite;
}

UiPlacement Widened(const UiPlacement& p, const UiRect& window) {
    UiPlacement w = p;
    const Vec2 a = p.ToLocal(window.min), b = p.ToLocal(window.max);
    w.localMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
    w.localMax = {std::max(a.x, b.x), std::max(a.y, b.y)};
    return w;
}

}  // namespace

void CanvasWalker::Visit(SceneObject& object, const State& parent, bool isRoot, UiPass pass,
                         std::vector<UiElement>& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    State s = parent;
    if (!isRoot)
        s.placement = RectTransform::PlaceChild(parent.placement, object,
                                                pass == UiPass::Drawing ? UiFeedback::Included : UiFeedback::Excluded);
    const UiRect rect = s.placement.ScreenRect();
    Color tint = Color::White();
    bool clips = false;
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
        if (IsColumnBackdrop(*g, s.placement, rect, s.column)) {
            e.placement = Widened(s.placement, s.window);
            e.rect = s.window;
            e.clip = s.window;
        }
        e.alpha = s.alpha;
        e.blocksRaycasts = s.blocks;
        e.tint = tint;
        out.push_back(e);
    }
    if (clips) s.clip = s.clip.Intersect(rect);
    for (int i = 0; i < object.ChildCount(); ++i) Visit(object.Child(i), s, false, pass, out);
}

}  // namespace engine
