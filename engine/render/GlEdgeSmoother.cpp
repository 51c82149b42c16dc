/*
 * Chooses once per context between multisampling and an image filter, and falls back from the
 * first to the second when the driver refuses. In a multisampled frame BindSceneTarget comes
 * before the scene is drawn and ResolveSceneTarget after it; in a filtered frame the scene goes
 * straight to the window and FilterEdges reworks it there. The mode field steers both paths, and a
 * failure changes it for the frames that follow.
 */
#include "engine/render/GlEdgeSmoother.h"

#include "engine/render/GlHeaders.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlShaderSource.h"

namespace engine {

GlEdgeSmoother::~GlEdgeSmoother() {
    ReleaseSceneTarget();
    if (_filterCopy) glDeleteTextures(1, &_filterCopy);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
}

bool GlEdgeSmoother::Initialise(int multisamples) {
    // With 0 or 1 the mode stays None, though the filter program is still built below.
    if (multisamples > 1) {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = renderer ? renderer : "";
        // These are Mesa's CPU rasterisers. A null renderer string becomes empty, matches none of
        // them and counts as a GPU.
        const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                              name.find("swrast") != std::string::npos;
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // Asking for 8 where the driver offers 4 gives 4; a limit of 1 or 0 leaves nothing to
        // multisample and selects the filter.
        _samples = std::min<int>(multisamples, most);
        _mode = !software && _samples > 1 ? Mode::Multisample : Mode::ImageFilter;
        Log::Info("GlRenderDevice: smooth edges by {0}", _mode == Mode::Multisample
                                                              ? fmt::format("{0}x multisampling", _samples)
                                                              : std::string("an edge filter over the image"));
    }
    namespace src = GlShaderSource;
    if (!_program.Build("edge filter", src::EdgeFilterVertex(), src::EdgeFilterFragment())) return false;
    _program.Use();
    glUniform1i(_program.Uniform("uScene"), 0);
    // A core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &_emptyVao);
    return true;
}

void GlEdgeSmoother::ReleaseSceneTarget() {
    if (_scene.fbo) glDeleteFramebuffers(1, &_scene.fbo);
    // Zero names are ignored by glDeleteRenderbuffers, so a half-built or absent target can be
    // released too.
    const GLuint buffers[] = {_scene.color, _scene.depth};
    glDeleteRenderbuffers(2, buffers);
    _scene = {};
}

bool GlEdgeSmoother::BindSceneTarget(int width, int height) {
    if (_mode != Mode::Multisample) return false;
    // The storage is kept from frame to frame and rebuilt only when the viewport size changes.
    if (_scene.fbo && _scene.width == width && _scene.height == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, _scene.fbo);
        return true;
    }
    ReleaseSceneTarget();
    glGenFramebuffers(1, &_scene.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _scene.fbo);
    glGenRenderbuffers(1, &_scene.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _scene.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, width, height);
    glGenRenderbuffers(1, &_scene.color);
    glBindRenderbuffer(GL_RENDERBUFFER, _scene.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _scene.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _scene.depth);
    // The error check also catches a storage call that failed, for instance for lack of memory.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        Log::Warning("GlRenderDevice: no {0}x multisampled target here; smoothing edges by a filter", _samples);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ReleaseSceneTarget();
        _mode = Mode::ImageFilter;  // not tried again every frame
        return false;
    }
    // Recorded only after success, because a matching size is what lets the next call reuse the
    // target.
    _scene.width = width;
    _scene.height = height;
    return true;
}

void GlEdgeSmoother::ResolveSceneTarget() {
    const int w = _scene.width, h = _scene.height;
    // Onto the window's back buffer, which the swap presents and screenshots read.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Older errors are drained first so that the check after the blit speaks of the blit alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Source and destination rectangles are equal because a multisampled blit may not scale.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    const GLenum error = glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (error != GL_NO_ERROR) {
        // A window whose pixel format differs from the target cannot take a
        // multisampled resolve; the filter needs no second target.
        Log::Warning("GlRenderDevice: the multisampled frame cannot be shown here (0x{0:x}); smoothing edges by a filter",
                     error);
        ReleaseSceneTarget();
        _mode = Mode::ImageFilter;
    }
}

void GlEdgeSmoother::FilterEdges(const DrawBatcher::PixelRect& r, int w, int h) {
    if (_filterCopy == 0 || _filterWidth != w || _filterHeight != h) {
        if (_filterCopy == 0) glGenTextures(1, &_filterCopy);
        glBindTexture(GL_TEXTURE_2D, _filterCopy);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        _filterWidth = w;
        _filterHeight = h;
    }
    // The filter reads a pixel beyond the one it writes.
    const int cx0 = std::max(0, r.x0 - 1), cy0 = std::max(0, r.y0 - 1);
    // For x from 10 to 20 in a wide window the copy spans 9 to 21; at the window's border it is
    // clamped to the image.
    const int cx1 = std::min(w, r.x1 + 1), cy1 = std::min(h, r.y1 + 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _filterCopy);
    // The shader cannot sample the window it draws into, so it reads this copy, which keeps the
    // same pixel positions.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, cx0, cy0, cx0, cy0, cx1 - cx0, cy1 - cy0);
    glEnable(GL_SCISSOR_TEST);
    // The triangle is cut down to the unwidened rectangle, so the extra border is read but not
    // written.
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _program.Use();
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
