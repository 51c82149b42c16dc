/*
 * Turns a label's string into textured quads, one per visible glyph in each pass. Draw picks a
 * whole pixel size with DrawnPixelSize, has Layout break the text into lines at that size, then
 * places the lines by the alignment fields. Measuring and drawing both go through
 * TextLayout::Build on the decoded string. No layout is kept between calls, so a changed field
 * takes effect at the next call.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine {

Text::Text() {
    color = Color(0.2f, 0.2f, 0.2f, 1.0f);
    raycastTarget = false;
}

void Text::DescribeFields(ComponentTypeBuilder<Text>& t) {
    // color and raycastTarget are inherited, so their member pointers have a base class's type;
    // the value type is spelled out for those two.
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field<Color>("color", &Text::color)
        .Field("horizontalAlignment", &Text::horizontalAlignment)
        .Field("verticalAlignment", &Text::verticalAlignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor)
        .Field("shrinkToFit", &Text::shrinkToFit)
        .Field<bool>("raycastTarget", &Text::raycastTarget);
}

std::shared_ptr<Font> Text::EffectiveFont() const { return font ? font : Font::Default(); }

TextLayoutResult Text::Layout(int pixelSize, float widthPixels) const {
    const std::shared_ptr<Font> f = EffectiveFont();
    // The empty result has no lines, so its Height() is 0.
    if (!f || pixelSize <= 0) return {};
    // A hair of slack so a line measured to fit exactly is not broken by rounding.
    return TextLayout::Build(*f, Utf8::Decode(text), pixelSize, wrap ? widthPixels + 0.01f : 0.0f, lineSpacing);
}

int Text::DrawnPixelSize(float scale, const UiRect& rect) const {
    const int px = static_cast<int>(std::lround(fontSize * scale));
    if (!shrinkToFit || px <= 0 || text.empty()) return px;
    const std::shared_ptr<Font> f = EffectiveFont();
    if (!f) return px;
    // Measured with wrapping off, so only '\n' breaks lines and r.width is that of the longest
    // one.
    const TextLayoutResult r = TextLayout::Build(*f, Utf8::Decode(text), px, 0, lineSpacing);
    float fit = 1.0f;
    // The tighter axis decides. At 20 px, a 200-pixel line in a rectangle 150 wide gives 0.75, so
    // the search below starts at 15 px and drops to 14 if the line still measures over 150.
    if (r.width > rect.Width() && r.width > 0) fit = std::min(fit, rect.Width() / r.width);
    if (r.Height() > rect.Height() && r.Height() > 0) fit = std::min(fit, rect.Height() / r.Height());
    if (fit >= 1.0f) return px;
    // Rounded down, then stepped down until it fits: glyph advances round per size.
    int shrunk = std::max(1, static_cast<int>(std::floor(static_cast<float>(px) * fit)));
    while (shrunk > 1 && TextLayout::Build(*f, Utf8::Decode(text), shrunk, 0, lineSpacing).width > rect.Width()) --shrunk;
    return shrunk;
}

// Measures at the whole pixel size, then divides by the scale, so the result includes the rounding
// of real glyphs. A font size of 40 at scale 0.5 is measured at 20 px, and a width of 90 pixels is
// returned as 180 units. Without a placement the scale is 1.
Vec2 Text::PreferredSize() const {
    const auto placement = RectTransform::PlacementOf(Owner());
    const float scale = placement ? std::min(placement->scale.x, placement->scale.y) : 1.0f;
    const int px = static_cast<int>(std::lround(fontSize * scale));
    const std::shared_ptr<Font> f = EffectiveFont();
    if (!f || px <= 0) return {};
    const TextLayoutResult r = TextLayout::Build(*f, Utf8::Decode(text), px, 0, lineSpacing);
    return scale > 0 ? Vec2{r.width / scale, r.Height() / scale} : Vec2{};
}

void Text::Draw(const UiDrawContext& context) const {
    if (text.empty()) return;
    const std::shared_ptr<Font> f = EffectiveFont();
    if (!f) return;
    const float scale = context.PixelScale();
    const int px = DrawnPixelSize(scale, context.rect);
    if (px <= 0) return;
    const Color fill = context.Shade(color);
    const Color outline = context.Shade(outlineColor);
    // A visible outline is at least one pixel: width 1 at scale 0.3 would round to 0 and vanish. A
    // fully transparent one counts as none, which skips its pass.
    const int outlinePx = outlineWidth > 0 && outline.a > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * scale))) : 0;
    if (fill.a <= 0 && outlinePx == 0) return;

    const UiRect& rect = context.rect;
    const TextLayoutResult layout = Layout(px, rect.Width());
    const float height = layout.Height();
    // The y axis points up, so top is the upper edge of the text block. For a rectangle from 0 to
    // 100 and text 40 high it is 100, 70 or 40 for top, middle and bottom.
    float top = rect.max.y;
    if (verticalAlignment == VerticalAlign::Middle) top = rect.Center().y + height * 0.5f;
    else if (verticalAlignment == VerticalAlign::Bottom) top = rect.min.y + height;

    f->BeginDraw(context.drawSerial);
    // Outlines first, so no letter's outline covers its neighbour's fill.
    for (int pass = outlinePx > 0 ? 0 : 1; pass < 2; ++pass) {
        const int grow = pass == 0 ? outlinePx : 0;
        float baseline = top - layout.metrics.ascent;
        for (const TextLine& line : layout.lines) {
            float x = rect.min.x;
            if (horizontalAlignment == HorizontalAlign::Center) x = rect.Center().x - line.width * 0.5f;
            else if (horizontalAlignment == HorizontalAlign::Right) x = rect.max.x - line.width;
            // Only the copy used for drawing is rounded; baseline keeps its fraction so errors do
            // not add up. From 100 with an advance of 20.4, the next lines land on 80, 59 and 39.
            const float penY = std::round(baseline);
            for (const LaidGlyph& lg : line.glyphs) {
                const AtlasGlyph& g = f->Glyph(lg.glyph, px, grow);
                // Must come before the page's size is read below.
                if (!g.page) continue;
                // Both passes round the same pen position, which keeps an outline lined up with
                // its fill.
                const float gx = std::round(x + lg.x) + static_cast<float>(g.left);
                const float gy = penY + static_cast<float>(g.bottom);
                ScreenQuad q;
                q.min = {gx, gy};
                q.max = {gx + static_cast<float>(g.width), gy + static_cast<float>(g.height)};
                const float pw = static_cast<float>(g.page->Width()), ph = static_cast<float>(g.page->Height());
                // Atlas pixels become fractions of the page: a glyph at x 64 and 16 wide on a
                // 256-pixel page spans 0.25 to 0.3125.
                q.uvMin = {static_cast<float>(g.x) / pw, static_cast<float>(g.y) / ph};
                q.uvMax = {static_cast<float>(g.x + g.width) / pw, static_cast<float>(g.y + g.height) / ph};
                q.texture = g.page;
                q.color = pass == 0 ? outline : fill;
                q.clipMin = context.clip.min;
                q.clipMax = context.clip.max;
                context.device.DrawScreenQuad(q);
            }
            baseline -= layout.lineAdvance;
        }
    }
}

}  // namespace engine
