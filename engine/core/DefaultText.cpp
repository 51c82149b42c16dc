/*
 * Renders vectors with two decimals and colours with three, so 0.004 reads 0.00 in one and 0.004
 * in the other.
 */
#include "engine/core/DefaultText.h"

#include <fmt/format.h>

namespace engine {

std::string DefaultText(const Vec3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

std::string DefaultText(const Color& c) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

}  // namespace engine
