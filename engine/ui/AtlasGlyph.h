#pragma once
#include "engine/render/Texture.h"

namespace engine {

// A glyph's bitmap in the atlas and where it sits relative to the pen.
struct AtlasGlyph {
    const Texture* page = nullptr;  // null for a glyph without pixels (space)
    int x = 0, y = 0;               // bottom-left texel in the page
    int width = 0, height = 0;
    int left = 0;    // bitmap's left edge, pixels right of the pen
    int bottom = 0;  // bitmap's bottom edge, pixels above the baseline
};

}  // namespace engine
