#pragma once
// The icons of the settings panel, the stage list, the item button and the
// offline alert, drawn from signed distance shapes of our own, anti-aliased,
// on a transparent square. Glyphs are white so that a UI image can tint them.
#include <filesystem>
#include <string>
#include <vector>

#include "apps/content-builder/Image.h"

namespace content {

class UiIcons {
public:
    struct Icon {
        std::string resourcePath;  // "Sprites/UI/volume_enable"
        Image image;
    };

    // Every icon, at `size` pixels square.
    static std::vector<Icon> Build(int size = 256);
    // Writes each icon as <assets>/<resourcePath>.png; false when one fails.
    static bool WriteAll(const std::filesystem::path& assets);
};

}  // namespace content
