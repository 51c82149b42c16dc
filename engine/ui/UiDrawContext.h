#pragma once
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/ui/UiPlacement.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RenderDevice;

// What a graphic is given to draw itself with, for one frame.
struct UiDrawContext {
    RenderDevice& device;
    UiPlacement placement;  // the element's placement
    UiRect rect;            // the element's rectangle in pixels
    UiRect clip;            // pixels outside are not drawn
    float alpha = 1.0f;     // the canvas groups' opacity
    Color tint = Color::White();  // a button's state colour, multiplied in
    std::uint64_t drawSerial = 0; // grows by one per UI draw

    // Pixels per canvas unit along the smaller axis (for radii and font sizes).
    float PixelScale() const { return placement.scale.x < placement.scale.y ? placement.scale.x : placement.scale.y; }
    Color Shade(const Color& c) const { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha}; }
};

}  // namespace engine
