#include "apps/content-builder/AimDots.h"

#include <algorithm>
#include <cmath>

namespace content {

Image AimDots::Build(int size) {
    Image image(size, size, engine::Color(1, 1, 1, 0));
    // The dot fills 70 % of the tile's length, so neighbours stay apart.
    const float radius = 0.35f, rim = 0.09f, soft = 0.04f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
            const float d = std::sqrt(u * u + v * v);
            const float alpha = std::clamp((radius - d) / soft + 0.5f, 0.0f, 1.0f);
            // A darker rim keeps the dots apart from voxels of the same colour.
            const float inRim = std::clamp((d - (radius - rim)) / soft + 0.5f, 0.0f, 1.0f);
            const float shade = 1.0f - 0.45f * inRim;
            image.SetPixel(x, y, engine::Color(shade, shade, shade, alpha));
        }
    return image;
}

}  // namespace content
