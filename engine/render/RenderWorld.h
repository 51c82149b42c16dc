#pragma once
// Draws the loaded scenes each frame: the main camera's view of every active
// mesh renderer, polyline and particle system under the scene's light, then
// the overlays (the UI canvas). Unit cubes that share a parent are
// face-culled: faces between two neighbouring voxels are never submitted.
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/CubeFaceCuller.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class MeshRenderer;
class LineRenderer;
class ParticleSystem;

class RenderWorld : public EngineModule {
public:
    explicit RenderWorld(RenderDevice& device);
    ~RenderWorld() override;
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    static RenderWorld* Current();

    // Renderers register themselves for their whole life.
    static void Register(MeshRenderer& r);
    static void Unregister(MeshRenderer& r);
    static void Register(LineRenderer& r);
    static void Unregister(LineRenderer& r);
    static void Register(ParticleSystem& r);
    static void Unregister(ParticleSystem& r);

    void SetViewport(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Drawn after the 3D scene, in the order added, in screen space.
    using Overlay = std::function<void(RenderDevice& device, int width, int height)>;
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

    // Draws the frame, unless drawing is off (or it would look the same as
    // the last one drawn, when undrawn frames are allowed).
    void Render() override;
    // On: a frame whose signature (FrameSignature) matches the last drawn
    // one is not drawn again, and nothing is presented for it.
    void SetSkipUnchanged(bool on) { _skipUnchanged = on; }
    // Whether the last Render drew (the loop presents only what was drawn).
    bool LastFrameDrawn() const { return _lastDrawn; }
    // The next frame is drawn whatever it looks like (a window shown again).
    void Invalidate() { _haveDrawn = false; }
    // Off: frames draw nothing (a headless run, whose device shows nothing
    // and whose play must not depend on being drawn). DrawFrame still draws.
    void SetDrawing(bool on) { _drawing = on; }
    bool Drawing() const { return _drawing; }
    // Draws a frame now, whatever the loop is doing (screenshots).
    void DrawFrame();

    RenderDevice& Device() { return _device; }
    FrameStats LastFrameStats() const { return _device.LastFrameStats(); }

private:
    void DrawTo(RenderDevice& device);
    void UpdateCubeCulling(MeshRenderer& r, bool visible, std::uint8_t& faces);
    void DropCube(MeshRenderer& r);

    RenderDevice& _device;
    CubeFaceCuller _culler;
    std::deque<Polyline> _lines;  // must outlive the frame they are drawn in
    int _width = 540, _height = 960;
    std::vector<std::pair<int, Overlay>> _overlays;
    int _nextOverlay = 1;
    bool _drawing = true;
    bool _skipUnchanged = false;
    bool _lastDrawn = false;
    bool _haveDrawn = false;
    std::uint64_t _drawnSignature = 0;
    FrameSignature _signature;
};

}  // namespace engine
