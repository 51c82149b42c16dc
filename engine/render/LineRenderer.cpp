#include "engine/render/LineRenderer.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void LineRenderer::DescribeFields(ComponentTypeBuilder<LineRenderer>& t) {
    t.Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Field("textureMode", &LineRenderer::textureMode)
        .Field("texture", &LineRenderer::texture);
}

LineRenderer::LineRenderer() { RenderWorld::Register(*this); }
LineRenderer::~LineRenderer() { RenderWorld::Unregister(*this); }

}  // namespace engine
