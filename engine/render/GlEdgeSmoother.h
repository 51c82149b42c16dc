#pragma once

#include "engine/render/DrawBatcher.h"
#include "engine/render/GlProgram.h"

namespace engine {

// Smooth edges for the 3D scene: a multisampled target resolved onto the
// window on a GPU, or an edge filter over the drawn image on a software
// rasteriser, where samples cost the frame. Needs the device's context current
// from Initialise until destruction.
class GlEdgeSmoother {
public:
    enum class Mode { None, Multisample, ImageFilter };

    GlEdgeSmoother() = default;
    ~GlEdgeSmoother();
    GlEdgeSmoother(const GlEdgeSmoother&) = delete;
    GlEdgeSmoother& operator=(const GlEdgeSmoother&) = delete;

    // Picks the way for the current context from the samples asked for
    // (0 or 1: hard edges), logs it and builds the filter; false when its
    // shader fails.
    bool Initialise(int multisamples);
    Mode GetMode() const { return _mode; }

    // Binds the target the scene draws into at the viewport's size; false
    // (and drawing goes straight to the window) where none is used or can be made.
    bool BindSceneTarget(int width, int height);
    // Puts the multisampled scene onto the window's back buffer.
    void ResolveSceneTarget();
    // Smooths the edges inside `rect` of the scene just drawn on the window's
    // back buffer of the given size.
    void FilterEdges(const DrawBatcher::PixelRect& rect, int width, int height);

private:
    void ReleaseSceneTarget();

    Mode _mode = Mode::None;
    int _samples = 0;
    struct SceneTarget {
        unsigned int fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    } _scene;
    GlProgram _program;
    unsigned int _emptyVao = 0;
    unsigned int _filterCopy = 0;  // the drawn scene, read by the filter
    int _filterWidth = 0, _filterHeight = 0;
};

}  // namespace engine
