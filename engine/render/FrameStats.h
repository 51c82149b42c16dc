#pragma once
#include <cstdint>

namespace engine {

// What one frame submitted to the device.
struct FrameStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    std::int64_t instances = 0;  // mesh instances plus cube faces
    std::int64_t culledItems = 0;  // draw items outside the view
};

}  // namespace engine
