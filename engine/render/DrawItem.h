#pragma once
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Mat4.h"
#include "engine/render/CubeFace.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// One mesh instance for a frame. Mesh and material must stay alive until the
// frame ends; an item without a mesh or triangles is ignored, one without a
// material is drawn white and lit. The drawn colour is material colour times
// `color`.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model;
    Color color = Color::White();
    // For the unit cube only: faces to draw (bits of CubeFace), usually from a
    // CubeFaceCuller. Faces turned away from the camera are skipped as well.
    std::uint8_t visibleFaces = kAllCubeFaces;
};

}  // namespace engine
