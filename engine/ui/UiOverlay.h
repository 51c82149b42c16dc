#pragma once
// Hooks a UiRenderer into a RenderWorld as an overlay, so the canvases are
// drawn over the 3D scene every frame, for as long as this object lives.
namespace engine {

class RenderWorld;
class UiRenderer;

class UiOverlay {
public:
    UiOverlay(RenderWorld& world, UiRenderer& renderer);
    ~UiOverlay();
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

private:
    RenderWorld& _world;
    int _id;
};

}  // namespace engine
