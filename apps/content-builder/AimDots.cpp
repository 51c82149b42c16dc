/*
 * Paints two round, soft-edged dot images pixel by pixel. Both take each pixel's distance from the
 * centre as a fraction of the tile and derive colour and opacity from it, so the size changes the
 * resolution but not the proportions.
 */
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
            // Sampling at pixel centres keeps the dot symmetric: with size 64 the first and last
            // columns lie at -0.492 and 0.492.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
            const float d = std::sqrt(u * u + v * v);
            // The edge fades over a width of `soft` centred on the radius: alpha is 1 at distance
            // 0.33, 0.5 at 0.35 and 0 at 0.37.
            const float alpha = std::clamp((radius - d) / soft + 0.5f, 0.0f, 1.0f);
            // A darker rim keeps the dots apart from voxels of the same colour.
            const float inRim = std::clamp((d - (radius - rim)) / soft + 0.5f, 0.0f, 1.0f);
            const float shade = 1.0f - 0.45f * inRim;
            image.SetPixel(x, y, engine::Color(shade, shade, shade, alpha));
        }
    return image;
}

Image AimDots::BuildCores(int size) {
    Image image(size, size, engine::Color(1, 1, 1, 0));
    const float core = 0.17f, rim = 0.255f, soft = 0.04f;
    const engine::Color dark(0.106f, 0.106f, 0.184f, 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
            const float d = std::sqrt(u * u + v * v);
            const float alpha = std::clamp((rim - d) / soft + 0.5f, 0.0f, 1.0f);
            const float white = std::clamp((core - d) / soft + 0.5f, 0.0f, 1.0f);
            // Blends from dark to white towards the centre: full white up to 0.15, full dark from
            // 0.19, then fading out around 0.255.
            const engine::Color c(dark.r + (1 - dark.r) * white, dark.g + (1 - dark.g) * white, dark.b + (1 - dark.b) * white,
                                  alpha);
            image.SetPixel(x, y, c);
        }
    return image;
}

}  // namespace content
