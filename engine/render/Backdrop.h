#pragma once
#include "engine/core/Color.h"

namespace engine {

enum class BackdropKind {
    Solid,     // cleared to `bottom`
    Gradient,  // `bottom` at the lower edge blending to `top` at the upper edge
};

// What shows behind the scene.
struct Backdrop {
    BackdropKind kind = BackdropKind::Solid;
    Color bottom{0.2f, 0.22f, 0.28f};
    Color top{0.2f, 0.22f, 0.28f};

    static constexpr Backdrop SolidColor(Color c) { return {BackdropKind::Solid, c, c}; }
    static constexpr Backdrop VerticalGradient(Color bottomColor, Color topColor) {
        return {BackdropKind::Gradient, bottomColor, topColor};
    }
};

}  // namespace engine
