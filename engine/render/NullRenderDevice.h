#pragma once
#include "engine/render/DrawBatcher.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// Draws nothing but batches like the GL device, so headless runs report the
// same draw calls and triangles.
class NullRenderDevice final : public RenderDevice {
public:
    void BeginFrame(const FrameSetup& setup) override { _batcher.Begin(setup); }
    void SetCamera(const RenderCamera& camera) override { _batcher.SetCamera(camera); }
    void SetLight(const RenderLight&) override {}
    void Submit(const DrawItem& item) override { _batcher.Add(item); }
    void DrawPolyline(const Polyline& line) override { _batcher.AddPolyline(line); }
    void DrawScreenQuad(const ScreenQuad& quad) override { _batcher.AddQuad(quad); }
    void EndFrame() override;

    FrameStats LastFrameStats() const override { return _stats; }
    void SetCubeDrawMode(CubeDrawMode mode) override { _batcher.SetCubeDrawMode(mode); }
    std::optional<Texture> ReadPixels() override { return std::nullopt; }
    void Finish() override {}

    // The last frame's batches, for tests.
    const DrawBatcher& Batcher() const { return _batcher; }

private:
    DrawBatcher _batcher;
    FrameStats _stats;
};

}  // namespace engine
