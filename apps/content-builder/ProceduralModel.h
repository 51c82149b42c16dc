#pragma once
// The project's own textured models for stage targets, built in code so they
// can be rebuilt and voxelised. Each is a closed mesh about one unit tall,
// standing on y = 0 and centred on the y axis, painted in a few saturated
// colours in big patches so it voxelises into clear colour sections.
#include <vector>

#include "apps/content-builder/TexturedModel.h"

namespace content {

class ProceduralModel {
public:
    static TexturedModel StripedBall();  // a beach ball of coloured gores with white caps
    static TexturedModel Mushroom();     // red cap with white dots on a cream stem
    static TexturedModel Barrel();       // orange staves, navy hoops, yellow lids
    static TexturedModel House();        // yellow walls, windows, a door and a red tiled roof

    static std::vector<TexturedModel> All();

    static constexpr int kTextureSize = 256;
};

}  // namespace content
