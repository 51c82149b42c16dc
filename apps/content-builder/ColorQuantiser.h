#pragma once
// Reduces a model's colours to a small palette, so its voxels fall into a few
// large colour sections.
#include <cstddef>
#include <vector>

#include "engine/core/Color.h"

namespace content {

class ColorQuantiser {
public:
    // At most `count` colours standing for `colors`: k-means in RGB weighted by
    // how often each colour occurs. It starts from the most frequent colour and
    // then takes, each time, the colour with the largest frequency times squared
    // distance to the chosen ones, so big patches win over stray texels. Each
    // entry is the input colour nearest its cluster's mean, so the palette holds
    // only colours that occur. Ordered by cluster weight, heaviest first.
    // Deterministic.
    static std::vector<engine::Color> KMeans(const std::vector<engine::Color>& colors, int count,
                                             int iterations = 32);

    // The entry closest in RGB (alpha ignored); 0 for an empty palette.
    static std::size_t NearestIndex(const std::vector<engine::Color>& palette, const engine::Color& color);

    static float DistanceSq(const engine::Color& a, const engine::Color& b);
};

}  // namespace content
