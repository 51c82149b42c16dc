/*
 * Walks the canvases in draw order and lets each visible graphic submit its quads through a
 * wrapper around the real device. The wrapper counts the quads and adds the element's turn, so
 * graphics can draw in unturned frame pixels. Its turn must therefore be set before each graphic
 * draws.
 */
#include "engine/ui/UiRenderer.h"

#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

namespace {

// Counts what the graphics submit, passing it on.
class CountingDevice final : public RenderDevice {
public:
    explicit CountingDevice(RenderDevice& inner) : _inner(inner) {}
    void BeginFrame(const FrameSetup& s) override { _inner.BeginFrame(s); }
    void SetCamera(const RenderCamera& c) override { _inner.SetCamera(c); }
    void SetLight(const RenderLight& l) override { _inner.SetLight(l); }
    void Submit(const DrawItem& i) override { _inner.Submit(i); }
    void DrawPolyline(const Polyline& l) override { _inner.DrawPolyline(l); }
    void DrawScreenQuad(const ScreenQuad& q) override {
        ++quads;
        if (turn.IsIdentity()) {
            _inner.DrawScreenQuad(q);
            return;
        }
        // Graphics draw in their element's frame; the element's turn takes it to the screen.
        ScreenQuad turned = q;
        const UiTurn own{q.turnAxis, q.turnShift};
        // The quad's own turn is applied first, then the element's. Two quarter turns, each with
        // axis (0, 1), combine to (-1, 0), a half turn.
        const UiTurn total = turn.After(own);
        turned.turnAxis = total.axis;
        turned.turnShift = total.shift;
        _inner.DrawScreenQuad(turned);
    }
    void EndFrame() override { _inner.EndFrame(); }
    FrameStats LastFrameStats() const override { return _inner.LastFrameStats(); }
    void SetCubeDrawMode(CubeDrawMode m) override { _inner.SetCubeDrawMode(m); }
    std::optional<Texture> ReadPixels() override { return _inner.ReadPixels(); }
    void Finish() override { _inner.Finish(); }
    int quads = 0;
    UiTurn turn;  // of the element being drawn

private:
    RenderDevice& _inner;
};

}  // namespace

void UiRenderer::Draw(RenderDevice& device, int width, int height) {
    Canvas::SetScreenSize({width, height});
    ++_serial;
    CountingDevice counting(device);
    std::vector<UiElement> elements;
    for (Canvas* canvas : Canvas::DrawOrder()) {
        elements.clear();
        CanvasWalker::Collect(*canvas, UiPass::Drawing, elements);
        for (const UiElement& e : elements) {
            // The rectangle is in frame pixels and the clip in screen pixels, so the turned bounds
            // are compared. Those bounds can be larger than the turned shape, so the test may keep
            // an element that is out of sight but does not drop one whose rectangle overlaps the
            // clip.
            if (e.alpha <= 0.0f || e.placement.turn.Bounds(e.rect).Intersect(e.clip).Empty()) continue;
            counting.turn = e.placement.turn;
            UiDrawContext context{counting, e.placement, e.rect, e.clip, e.alpha, e.tint, _serial};
            e.graphic->Draw(context);
        }
    }
    _lastQuads = counting.quads;
}

}  // namespace engine
