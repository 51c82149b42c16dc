#pragma once
#include "engine/render/Backdrop.h"

namespace engine {

// Per-frame settings handed to RenderDevice::BeginFrame.
struct FrameSetup {
    int width = 1;  // viewport in pixels
    int height = 1;
    Backdrop backdrop;
    double timeSeconds = 0.0;  // drives animated shading
};

}  // namespace engine
