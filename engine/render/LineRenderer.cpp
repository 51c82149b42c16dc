/*
 * Ties a line's lifetime to its entry in RenderWorld and evaluates the multiplier curves along a
 * line.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void LineRenderer::DescribeFields(ComponentTypeBuilder<LineRenderer>& t) {
    t.Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field("widthCurve", &LineRenderer::widthCurve)
        .Field("alphaCurve", &LineRenderer::alphaCurve)
        .Field("textureMode", &LineRenderer::textureMode)
        .Field("texture", &LineRenderer::texture);
}

float Polyline::Sample(const std::vector<float>& curve, float f) {
    if (curve.empty()) return 1.0f;
    // Written as !(f > 0) so that NaN also ends here and never reaches the cast to an index.
    if (curve.size() == 1 || !(f > 0.0f)) return curve.front();
    if (f >= 1.0f) return curve.back();
    // With 3 values and f = 0.75, x is 1.5: halfway between curve[1] and curve[2].
    const float x = f * static_cast<float>(curve.size() - 1);
    const size_t i = static_cast<size_t>(x);
    const float k = x - static_cast<float>(i);
    return curve[i] + (curve[i + 1] - curve[i]) * k;
}

LineRenderer::LineRenderer() { RenderWorld::Register(*this); }
LineRenderer::~LineRenderer() { RenderWorld::Unregister(*this); }

}  // namespace engine
