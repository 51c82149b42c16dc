#pragma once
// The engine's default text of a vector and a colour, as log lines show them:
// "(2.00, 1.00, 1.00)" and "RGBA(1.000, 0.000, 0.000, 1.000)".
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"

namespace engine {

std::string DefaultText(const Vec3& v);
std::string DefaultText(const Color& c);

}  // namespace engine
