/*
 * Keeps a list of the active canvases, works out a canvas's scale and root rectangle from the
 * shared screen size, and sorts the outermost canvases for drawing. A canvas joins the list in
 * OnActivate and leaves it through Unlist, and DrawOrder filters and sorts that list afresh at
 * each call. Scale and placement are not cached either, so a new size given to SetScreenSize shows
 * in the next call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

Vec2Int g_screenSize{540, 960};
Vec2Int g_windowSize{540, 960};

std::vector<Canvas*>& Listed() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Sibling indices from the scene root down, prefixed by the root's place
// among the engine's roots: comparing two gives hierarchy order.
std::vector<int> HierarchyKey(const SceneObject& o) {
    // The second child of the first child of the third root gets {2, 0, 1}. A parent's key is the
    // start of its child's key, so the parent sorts first.
    std::vector<int> key;
    const SceneObject* cur = &o;
    while (cur->Parent()) {
        key.push_back(cur->SiblingIndex());
        cur = cur->Parent();
    }
    int rootIndex = 0;
    if (Engine* e = Engine::TryGet()) {
        const auto& roots = e->Roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == cur) rootIndex = static_cast<int>(i);
    }
    key.push_back(rootIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void Canvas::DescribeFields(ComponentTypeBuilder<Canvas>& t) {
    t.Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("maxAspect", &Canvas::maxAspect);
}

Vec2Int Canvas::ScreenSize() { return g_screenSize; }

Vec2Int Canvas::WindowSize() { return g_windowSize; }

void Canvas::SetScreenSize(Vec2Int size) {
    g_windowSize = size;
    // A minimised window's 0 x 0 is stored here as 1 x 1, while g_windowSize keeps the zeros.
    g_screenSize = {std::max(size.x, 1), std::max(size.y, 1)};
}

Vec2 Canvas::AreaSize() const {
    const Vec2Int screen = ScreenSize();
    const Vec2 size{static_cast<float>(screen.x), static_cast<float>(screen.y)};
    // At 1920 x 1080 with maxAspect 0.5625 the column is 607.5 x 1080 pixels.
    if (maxAspect > 0 && size.x > size.y * maxAspect) return {size.y * maxAspect, size.y};
    return size;
}

float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Written as negated comparisons so that NaN also ends here.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1.0f;
    const Vec2 area = AreaSize();
    if (scaleMode == CanvasScaleMode::Expand)
        return std::min(area.x / referenceResolution.x, area.y / referenceResolution.y);
    const float logWidth = std::log2(area.x / referenceResolution.x);
    const float logHeight = std::log2(area.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Width and height ratios of 4 and 1 at match 0.5 give logs 2 and 0, mean 1, scale 2.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiPlacement Canvas::RootPlacement() const {
    const float s = ScaleFactor();
    const Vec2 area = AreaSize();
    UiPlacement p;
    // The origin is in pixels: a 607.5 wide column in a 1920 wide window starts at 656.25.
    p.origin = {(static_cast<float>(ScreenSize().x) - area.x) * 0.5f, 0};
    p.scale = {s, s};
    p.localMin = {0, 0};
    p.localMax = {area.x / s, area.y / s};
    return p;
}

Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* root = nullptr;
    // The walk goes on to the scene root and overwrites each find, so the last one, the outermost,
    // wins.
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    return root;
}

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<std::pair<Canvas*, std::vector<int>>> roots;
    for (Canvas* c : Listed()) {
        if (!c->IsActiveAndEnabled() || c->IsDestroyPending()) continue;
        const SceneObject* parent = c->Owner().Parent();
        // A canvas below a disabled one still counts as a root, because RootOf skips disabled
        // canvases.
        if (parent && RootOf(*parent)) continue;
        roots.emplace_back(c, HierarchyKey(c->Owner()));
    }
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        if (a.first->sortOrder != b.first->sortOrder) return a.first->sortOrder < b.first->sortOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    out.reserve(roots.size());
    for (auto& r : roots) out.push_back(r.first);
    return out;
}

void Canvas::OnActivate() {
    if (_listed) return;
    Listed().push_back(this);
    _listed = true;
}

void Canvas::OnDeactivate() { Unlist(); }

// Without this the list could keep a pointer to a destroyed canvas.
Canvas::~Canvas() { Unlist(); }

void Canvas::Unlist() {
    if (!_listed) return;
    std::erase(Listed(), this);
    _listed = false;
}

}  // namespace engine
