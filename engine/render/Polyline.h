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
// that turns to face the camera.
struct Polyline {
    std::vector<Vec3> points;
    float width = 0.1f;
    Color color = Color::White();
    std::shared_ptr<const Texture> texture;
    LineTextureMode textureMode = LineTextureMode::Stretch;
};

}  // namespace engine
