#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/Texture.h"

namespace engine {

enum class LineTextureMode {
    Stretch,  // the texture spans the whole line once
    Tile,     // the texture repeats once per line width along the line
};

// A line through world points, drawn unlit as a ribbon of the given width
// that turns to face the camera. The curves, when not empty, scale the width
// and the colour's alpha along the line: their keys are spread evenly from
// the first point (0) to the last (1) and interpolated linearly between.
// Tiled textures repeat once per local width, so a tapering line's dots
// shrink with it instead of stretching.
struct Polyline {
    std::vector<Vec3> points;
    float width = 0.1f;
    Color color = Color::White();
    std::vector<float> widthCurve;
    std::vector<float> alphaCurve;
    std::shared_ptr<const Texture> texture;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    // A curve's value at `f` (0..1 along the line); 1 for an empty curve.
    static float Sample(const std::vector<float>& curve, float f);
};

}  // namespace engine
