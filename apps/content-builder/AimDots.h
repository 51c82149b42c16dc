#pragma once
// The trajectory preview's texture: one round dot per tile, white inside a
// soft darker rim, on a transparent ground. Tiled along the line it draws a
// string of dots in the line's colour.
#include "apps/content-builder/Image.h"

namespace content {

class AimDots {
public:
    // A square image `size` texels across.
    static Image Build(int size = 64);
    // The cores drawn over those dots by a white line: a white disc in a dark
    // ring, inside the coloured dot. They read over a target of the ball's own
    // colour, where the coloured dot alone vanishes.
    static Image BuildCores(int size = 64);
};

}  // namespace content
