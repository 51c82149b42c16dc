/*
 * Gives a voxel cell its colour by casting a ray back at the source model for each stored touching
 * direction and reading the texel at the hit. The samples are summed, divided by the number of
 * directions, snapped to a limited set of levels and painted on the cell. The arithmetic sits in
 * static helpers that hold no state, so it can be used without a cell. The direction list must be
 * filled before ChangeColor runs.
 */
#include "game/objectgenerator/VoxelPreProcessor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/DefaultText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/core/Utils.h"

namespace ObjectGenerator {

using engine::Color;

void VoxelPreProcessor::DescribeFields(engine::ComponentTypeBuilder<VoxelPreProcessor>& t) {
    t.Field("touchingDirections", &VoxelPreProcessor::touchingDirections);
}

Color VoxelPreProcessor::ReadTexel(const engine::Texture& texture, const engine::Vec2& uv) {
    // Truncation toward zero, kept inside the image (and inside int range).
    const auto column = [](float c, int size) {
        if (!std::isfinite(c)) return 0;
        // Clamped before the cast, since converting an out-of-range float to int is undefined.
        // With size 4, 0.6 gives 2.4 and so 2, 1.0 gives 3, and -0.2 gives 0.
        const float f = std::clamp(c * static_cast<float>(size), 0.0f, static_cast<float>(size - 1));
        return static_cast<int>(f);
    };
    return texture.GetPixel(column(uv.x, texture.Width()), column(uv.y, texture.Height()));
}

void VoxelPreProcessor::Accumulate(Color& sum, const Color& texel) {
    sum.r += texel.r;
    sum.g += texel.g;
    sum.b += texel.b;
    sum.a += texel.a;
}

// `count` must not be 0; ChangeColor checks for an empty list before calling.
Color VoxelPreProcessor::Average(const Color& sum, std::size_t count) {
    const float n = static_cast<float>(count);
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

Color VoxelPreProcessor::Quantise(const Color& color, int colorLevel) {
    // Level 1 would make f zero and the step 1 / f infinite.
    if (colorLevel < 2) return color;
    const float f = static_cast<float>(colorLevel - 1);
    // nearbyint follows the default rounding mode: halves go to even.
    const auto q = [f](float c) { return (1.0f / f) * std::nearbyint(c * f); };
    // At level 3 the steps are 0, 0.5 and 1: 0.3 becomes 0.6, rounds to 1 and yields 0.5, while
    // 0.25 becomes 0.5 and rounds to 0. Alpha is snapped as well.
    return {q(color.r), q(color.g), q(color.b), q(color.a)};
}

void VoxelPreProcessor::ChangeColor(int colorLevel) {
    engine::SceneObject& self = Owner();
    const engine::LayerMask mask = engine::Layers::GetMask({"OriginalModel"});
    Color sum(0, 0, 0, 0);
    const engine::Vec3 position = self.Position();
    for (const engine::Vec3& d : touchingDirections) {
        engine::RaycastHit hit;
        // This ray stops at the cell's centre, whereas the touching test runs on beyond it, so a
        // stored direction can still miss here. A miss adds nothing but is counted: three white
        // samples out of four directions average 0.75 in every channel, alpha included.
        if (!engine::Physics::Raycast(position + d, -d, hit, 1.0f, mask) || !hit.collider) continue;
        const auto* renderer = hit.collider->Owner().GetComponent<engine::MeshRenderer>();
        const engine::Material* material = renderer ? renderer->ActiveMaterial() : nullptr;
        if (!material || !material->texture) {
            // Nothing to sample: the sample counts as a miss.
            engine::Log::Error("The source model \"{0}\" has no readable main texture; the sample counts as a miss",
                               hit.collider->Owner().Name());
            continue;
        }
        Accumulate(sum, ReadTexel(*material->texture, hit.textureCoord));
    }
    Color avg(0, 0, 0, 0);
    if (touchingDirections.empty())
        engine::Log::Warning("A cell without touching directions has nothing to sample; it stays clear");
    else
        avg = Average(sum, touchingDirections.size());
    avg = Quantise(avg, colorLevel);
    engine::Log::Info("Color = {0}", engine::DefaultText(avg));
    if (self.GetComponent<engine::MeshRenderer>()) Core::Utils::ChangeObjectColor(self, avg);
}

}  // namespace ObjectGenerator
