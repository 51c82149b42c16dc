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
};

}  // namespace engine
