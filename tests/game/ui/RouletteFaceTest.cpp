// The roulette face the content builder draws reads what the roulette pays:
// clockwise from the hand's rest direction (straight up), sector k shows
// the multiplier paid at k x 45 degrees, on alternating colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "apps/content-builder/UiSprites.h"
#include "game/ui/Roulette.h"

namespace {

TEST(RouletteFaceTest, SectorNumbersArePaidWhereTheyAreDrawn) {
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(content::UiSprites::kSectorNumbers[k], Roulette::AdvantageAt(45.0f * static_cast<float>(k))) << k;
}

TEST(RouletteFaceTest, SectorsAlternateClockwiseFromStraightUp) {
    const char* env = std::getenv("VC_ASSETS_DIR");
    const std::filesystem::path assets = env ? env : VC_SOURCE_ASSETS;
    const auto sprites = content::UiSprites::Build(assets / "Fonts" / "DejaVuSans-Bold.ttf");
    const content::Image* face = nullptr;
    for (const auto& s : sprites)
        if (s.name == "RouletteFace") face = &s.image;
    ASSERT_NE(face, nullptr);
    const float c = static_cast<float>(face->Width()) * 0.5f;
    // Between the hub and the numbers, on each sector's centre line (image rows top first).
    engine::Color seen[8];
    for (int k = 0; k < 8; ++k) {
        const float a = 45.0f * static_cast<float>(k) * 3.14159265f / 180.0f;
        const int x = static_cast<int>(c + std::sin(a) * c * 0.4f);
        const int y = static_cast<int>(c - std::cos(a) * c * 0.4f);
        seen[k] = face->GetPixel(x, y);
    }
    auto same = [](const engine::Color& p, const engine::Color& q) {
        return std::fabs(p.r - q.r) < 0.03f && std::fabs(p.g - q.g) < 0.03f && std::fabs(p.b - q.b) < 0.03f;
    };
    for (int k = 2; k < 8; ++k) EXPECT_TRUE(same(seen[k], seen[k % 2])) << "sector " << k;
    EXPECT_FALSE(same(seen[0], seen[1]));
}

}  // namespace
