#pragma once
#include <optional>

#include "engine/render/CubeDrawMode.h"
#include "engine/render/DrawItem.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Polyline.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderLight.h"
#include "engine/render/ScreenQuad.h"
#include "engine/render/Texture.h"

namespace engine {

// The renderer as the rest of the engine sees it: plain data in, one frame at
// a time. Between BeginFrame and EndFrame, submit draw items, polylines and
// screen quads in any order; 3D items are batched, screen quads are drawn
// last in the order given. Everything a submission points to must outlive
// EndFrame.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual void BeginFrame(const FrameSetup& setup) = 0;
    virtual void SetCamera(const RenderCamera& camera) = 0;
    virtual void SetLight(const RenderLight& light) = 0;
    virtual void Submit(const DrawItem& item) = 0;
    virtual void DrawPolyline(const Polyline& line) = 0;
    virtual void DrawScreenQuad(const ScreenQuad& quad) = 0;
    virtual void EndFrame() = 0;

    // Of the last frame ended.
    virtual FrameStats LastFrameStats() const = 0;
    virtual void SetCubeDrawMode(CubeDrawMode mode) = 0;
    // The frame just ended, bottom row first (like Texture); call it before the
    // platform swaps buffers. Empty for a device without pixels.
    virtual std::optional<Texture> ReadPixels() = 0;
    // Blocks until the GPU has finished the submitted work.
    virtual void Finish() = 0;
};

}  // namespace engine
