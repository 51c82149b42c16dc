#pragma once
// The player's cannon, built in code: a chunky toy cannon on a round base,
// red cheeks, two wooden wheels and a blue barrel with gold bands, aimed up
// along +z. Colours come from a small palette texture (one cell per colour),
// so the whole cannon is one mesh and one material.
#include "apps/content-builder/TexturedModel.h"
#include "engine/core/Vec3.h"

namespace content {

class CannonModel {
public:
    static TexturedModel Build();

    // Where the barrel points (unit, up and forward) and where its mouth is,
    // in the model's own space (origin on the ground under the base's centre).
    static engine::Vec3 BarrelDirection();
    static engine::Vec3 MuzzleCentre();
    static constexpr float kBoreRadius = 0.3f;
    // The template draws the model at this size about the loaded ball; the
    // mouth flares wide so the full-size ball still rests in it.
    static constexpr float kDrawnScale = 0.34f;
    static constexpr float kMouthBore = 0.44f;
};

}  // namespace content
