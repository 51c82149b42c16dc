/*
 * Turns an image's settings into at most one screen quad per draw. Draw first asks DrawnRect which
 * part of the element's rectangle shows and which texture coordinates go with it, then converts
 * lengths from canvas units to pixels and adds shape, outline and shadow before handing the quad
 * to the render device. DrawnRect fits the aspect first and cuts the fill second, so a fill
 * fraction applies to the fitted sprite, not to the whole rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/RenderDevice.h"

namespace engine {

// `color` and `raycastTarget` are inherited, so `&Image::color` has type `Color Graphic::*`; those
// two entries therefore name their field type explicitly.
void Image::DescribeFields(ComponentTypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field<Color>("color", &Image::color)
        .Field<bool>("raycastTarget", &Image::raycastTarget)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("shape", &Image::shape)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("outlineWidth", &Image::outlineWidth)
        .Field("outlineColor", &Image::outlineColor)
        .Field("shadowColor", &Image::shadowColor)
        .Field("shadowOffset", &Image::shadowOffset)
        .Field("shadowSoftness", &Image::shadowSoftness);
}

bool Image::DrawnRect(const UiRect& rect, UiRect& drawn, Vec2& uvMin, Vec2& uvMax) const {
    drawn = rect;
    uvMin = {0, 0};
    uvMax = {1, 1};
    if (preserveAspect && sprite && sprite->Width() > 0 && sprite->Height() > 0 && !rect.Empty()) {
        const float aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        const Vec2 c = rect.Center();
        float w = rect.Width(), h = rect.Height();
        // The side that is too long shrinks. A 200 x 100 rectangle with a square sprite has 2 > 1,
        // so w becomes 100 and the image spans x 50 to 150.
        if (w / h > aspect) w = h * aspect;
        else h = w / aspect;
        drawn = {{c.x - w * 0.5f, c.y - h * 0.5f}, {c.x + w * 0.5f, c.y + h * 0.5f}};
    }
    if (type == ImageType::Filled) {
        const float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return false;
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        // These references alias one axis of `drawn` and the UVs, so cutting them edits the
        // outputs directly. With length 200 and f 0.25, Start keeps the first 50 pixels and UVs 0
        // to 0.25; End keeps the last 50 and UVs 0.75 to 1. Cutting both together reveals the
        // sprite instead of squeezing it.
        float& lo = horizontal ? drawn.min.x : drawn.min.y;
        float& hi = horizontal ? drawn.max.x : drawn.max.y;
        float& uvLo = horizontal ? uvMin.x : uvMin.y;
        float& uvHi = horizontal ? uvMax.x : uvMax.y;
        const float length = hi - lo;
        if (fillOrigin == FillOrigin::Start) {
            hi = lo + length * f;
            uvHi = f;
        } else {
            lo = hi - length * f;
            uvLo = 1.0f - f;
        }
    }
    return !drawn.Empty();
}

void Image::Draw(const UiDrawContext& context) const {
    UiRect drawn;
    ScreenQuad q;
    if (!DrawnRect(context.rect, drawn, q.uvMin, q.uvMax)) return;
    q.min = drawn.min;
    q.max = drawn.max;
    q.color = context.Shade(color);
    q.texture = sprite.get();
    q.clipMin = context.clip.min;
    q.clipMax = context.clip.max;
    const float px = context.PixelScale();
    if (shape == ImageShape::RoundedRectangle) {
        q.shape = QuadShape::RoundedRectangle;
        q.cornerRadius = cornerRadius * px;
    }
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        q.outlineWidth = outlineWidth * px;
        q.outlineColor = context.Shade(outlineColor);
    }
    if (shadowColor.a > 0.0f) {
        q.shadowColor = context.Shade(shadowColor);
        q.shadowOffset = shadowOffset * px;
        q.shadowSoftness = shadowSoftness * px;
    }
    // A clear fill alone is no reason to skip the quad, since its outline or shadow may still
    // show.
    if (q.color.a <= 0.0f && q.outlineColor.a * q.outlineWidth <= 0.0f && q.shadowColor.a <= 0.0f) return;
    context.device.DrawScreenQuad(q);
}

}  // namespace engine
