#pragma once
// Draws every canvas as screen quads: canvases by sort order, each tree in
// hierarchy order. Call Draw between the device's BeginFrame and EndFrame,
// after the 3D scene (UiOverlay does this from the RenderWorld).
#include <cstdint>

namespace engine {

class RenderDevice;

class UiRenderer {
public:
    // Sets the canvases' screen size to width x height, then draws them.
    void Draw(RenderDevice& device, int width, int height);
    // Quads submitted by the last Draw.
    int LastQuadCount() const { return _lastQuads; }

private:
    std::uint64_t _serial = 0;
    int _lastQuads = 0;
};

}  // namespace engine
