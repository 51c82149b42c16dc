#pragma once
#include <memory>
#include <string>

#include "engine/core/Asset.h"

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShadingKind {
    Lit,      // directional light plus soft sky/ground ambient
    Unlit,    // colour as given
    Rainbow,  // hue cycling over time and across the object, lit
};

enum class BlendMode {
    Opaque,
    Transparent,  // alpha-blended after the opaque pass, depth not written
};

// How a surface looks. A plain value: copying gives an independent instance,
// which is how a renderer gets its own material; the texture stays shared.
struct Material : Asset {
    static constexpr const char* kAssetTypeName = "Material";

    std::string name;
    Color color = Color::White();
    std::shared_ptr<const Texture> texture;
    ShadingKind shading = ShadingKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    // A symbol the cube-face shader draws on each face of a unit cube, small
    // and white-outlined: 0 none, 1 to kCubeMarks (see CubeMark). Other
    // meshes ignore it.
    int mark = 0;
};

}  // namespace engine
