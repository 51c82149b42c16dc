#pragma once
#include <string>

#include "engine/core/Color.h"

namespace engine {
class SceneObject;
}

namespace Core {

// The colour and material operations shared by the ball, the voxels and the tools.
class Utils {
public:
    // Same colour: red, green and blue each differ by at most about 0.1
    // (squared difference at most 0.01, computed in single precision); alpha ignored.
    static bool IsSameColor(const engine::Color& c1, const engine::Color& c2);
    // Sets the colour of the object's own material instance (its renderer is
    // added when missing), so objects sharing a material asset stay apart.
    static void ChangeObjectColor(engine::SceneObject& go, const engine::Color& color);
    // Gives the object the material at "Materials/" + material.
    static void ChangeMaterial(engine::SceneObject& go, const std::string& material);
};

}  // namespace Core
