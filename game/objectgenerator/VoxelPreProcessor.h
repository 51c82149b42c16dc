#pragma once
// Rides on every cell while the voxel model generator works: the axis
// directions in which the cell touched the source model, and, in the
// colouring step, the cell's colour sampled from the model's texture at
// those touching points.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
class Texture;
}  // namespace engine

namespace ObjectGenerator {

class VoxelPreProcessor final : public engine::Component {
public:
    static constexpr const char* kTypeName = "VoxelPreProcessor";
    static void DescribeFields(engine::ComponentTypeBuilder<VoxelPreProcessor>& t);

    std::vector<engine::Vec3> touchingDirections;

    // Samples the source model at the touching points (rays of one world
    // unit on "OriginalModel"), averages over every touching direction
    // (misses included), quantises and paints the cell.
    void ChangeColor(int colorLevel);

    // The colour arithmetic, shared with the batch voxeliser so that both
    // agree to the last bit.
    // The texel at column trunc(u * W), row trunc(v * H); row 0 is the
    // bottom row (v = 0). A coordinate of exactly 1 (or beyond) reads the
    // last column or row rather than one past the image.
    static engine::Color ReadTexel(const engine::Texture& texture, const engine::Vec2& uv);
    static void Accumulate(engine::Color& sum, const engine::Color& texel);
    static engine::Color Average(const engine::Color& sum, std::size_t count);
    // Each channel c becomes (1 / f) * round(c * f), f = colorLevel - 1,
    // halves to even; colorLevel 1 or less leaves the colour as it is.
    static engine::Color Quantise(const engine::Color& color, int colorLevel);
};

}  // namespace ObjectGenerator
