#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec3.h"

namespace engine {

// One directional light with a soft ambient that blends from the ground
// colour (surfaces facing down) to the sky colour (facing up).
struct RenderLight {
    Vec3 direction{0.35f, -0.8f, 0.5f};  // the way the light travels
    Color color{1.0f, 0.97f, 0.92f};
    float intensity = 0.75f;
    Color ambientSky{0.55f, 0.58f, 0.65f};
    Color ambientGround{0.35f, 0.33f, 0.32f};
};

}  // namespace engine
