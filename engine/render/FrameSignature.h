#pragma once
// A device that draws nothing and sums up everything a frame submits into
// one number: two frames with the same signature would put the same pixels
// on the screen (a texture's contents count through its version; the time
// only while something is shaded by it). The loop compares signatures to
// leave a frame that looks the same as the last one undrawn.
#include <cstdint>

#include "engine/render/RenderDevice.h"

namespace engine {

class FrameSignature final : public RenderDevice {
public:
    void BeginFrame(const FrameSetup& setup) override;
    void SetCamera(const RenderCamera& camera) override;
    void SetLight(const RenderLight& light) override;
    void Submit(const DrawItem& item) override;
    void DrawPolyline(const Polyline& line) override;
    void DrawScreenQuad(const ScreenQuad& quad) override;
    void EndFrame() override;
    FrameStats LastFrameStats() const override { return {}; }
    void SetCubeDrawMode(CubeDrawMode mode) override;
    std::optional<Texture> ReadPixels() override { return std::nullopt; }
    void Finish() override {}

    // The signature of the frame last ended.
    std::uint64_t Value() const { return _value; }

private:
    void Mix(const void* bytes, std::size_t size);
    void Mix(float v) { Mix(&v, sizeof v); }
    void Mix(std::uint64_t v) { Mix(&v, sizeof v); }
    void Mix(const Color& c);
    void Mix(const Texture* t);

    std::uint64_t _hash = 0;
    std::uint64_t _value = 0;
    double _time = 0;
    bool _timed = false;  // something shaded by the time was submitted
};

}  // namespace engine
