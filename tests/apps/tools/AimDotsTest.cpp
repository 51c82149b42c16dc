// The trajectory preview's dots, drawn as the game draws them (the dot in the
// ball's colour, the core over it in white), must stand out from a target of
// the ball's own colour, whatever that colour is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "apps/content-builder/AimDots.h"

namespace {

float Luminance(engine::Color c) {
    const auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
engine::Color Over(engine::Color top, engine::Color under) {
    return {top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a), top.b * top.a + under.b * (1 - top.a), 1};
}

TEST(AimDots, EveryDotShowsAWhiteCoreAndADarkRimOverItsOwnColour) {
    const content::Image dot = content::AimDots::Build();
    const content::Image core = content::AimDots::BuildCores();
    const int n = dot.Width(), mid = n / 2;
    // Ball colours from bright to dark, each over voxels of the same colour.
    const engine::Color colours[] = {{1.0f, 0.84f, 0.1f}, {0.93f, 0.26f, 0.3f}, {0.24f, 0.83f, 0.48f},
                                     {0.24f, 0.55f, 1.0f}, {0.62f, 0.36f, 0.95f}, {0.95f, 0.95f, 0.95f}};
    for (const engine::Color& ball : colours) {
        float darkest = 1;
        for (int x = mid; x < n; ++x) {
            const engine::Color d = dot.GetPixel(x, mid);
            const engine::Color tinted{d.r * ball.r, d.g * ball.g, d.b * ball.b, d.a};
            const engine::Color seen = Over(core.GetPixel(x, mid), Over(tinted, ball));
            darkest = std::min(darkest, Luminance(seen));
        }
        const engine::Color centre = Over(core.GetPixel(mid, mid), ball);
        EXPECT_GT(Luminance(centre), 0.85f) << "a white core on " << ball.r << "," << ball.g << "," << ball.b;
        const float back = Luminance(ball);
        EXPECT_GE((std::max(back, darkest) + 0.05f) / (std::min(back, darkest) + 0.05f), 3.0f)
            << "a dark rim against " << ball.r << "," << ball.g << "," << ball.b;
    }
}

}  // namespace
