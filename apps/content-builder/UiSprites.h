#pragma once
// The game screens' sprites, drawn from the project's own geometry (signed
// distances of discs, rounded boxes, sectors and polygons, anti-aliased) and
// the bundled font: coin, ball, roulette face and hand, button, advert badge
// and icons. Written as PNG files under Sprites/.
#include <filesystem>
#include <string>
#include <vector>

#include "apps/content-builder/Image.h"

namespace content {

struct UiSprite {
    std::string name;  // file name without extension, under Sprites/
    Image image;
};

class UiSprites {
public:
    // The roulette's sector numbers, clockwise from the hand's rest
    // direction (straight up).
    static constexpr int kSectorNumbers[8] = {5, 2, 3, 2, 4, 2, 3, 2};

    // Every sprite; `fontFile` (a TrueType font) draws the sector numbers.
    static std::vector<UiSprite> Build(const std::filesystem::path& fontFile);
    // Builds and writes them into assets/Sprites; false when one failed.
    static bool WriteAll(const std::filesystem::path& assets);
};

}  // namespace content
