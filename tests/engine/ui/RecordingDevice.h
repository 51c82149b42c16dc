/*
 * Copies each screen quad into a public list, in the order drawn, so tests can inspect the output
 * without a graphics device. The list is emptied when the next frame begins, not when one ends, so
 * it stays readable after a frame.
 */
#pragma once
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine::test {

// Keeps the screen quads it is given; draws nothing.
class RecordingDevice final : public RenderDevice {
public:
    void BeginFrame(const FrameSetup&) override { quads.clear(); }
    void SetCamera(const RenderCamera&) override {}
    void SetLight(const RenderLight&) override {}
    void Submit(const DrawItem&) override {}
    void DrawPolyline(const Polyline&) override {}
    void DrawScreenQuad(const ScreenQuad& quad) override { quads.push_back(quad); }
    void EndFrame() override {}
    FrameStats LastFrameStats() const override { return {}; }
    void SetCubeDrawMode(CubeDrawMode) override {}
    std::optional<Texture> ReadPixels() override { return std::nullopt; }
    void Finish() override {}

    std::vector<ScreenQuad> quads;
};

}  // namespace engine::test
