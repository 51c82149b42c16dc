#pragma once
// A hidden window with an OpenGL 3.3 context and the GL render device, for
// image tests. Renders without a display (SDL's offscreen driver with Mesa)
// unless the environment picks a video driver. Open returns nullptr when GL
// cannot start here; tests then skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderDevice.h"

namespace test {

struct OffscreenGl {
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::GlRenderDevice> device;

    static std::unique_ptr<OffscreenGl> Open(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::SdlPlatformOptions options;
        options.size = {width, height};
        options.visibility = engine::WindowVisibility::Hidden;
        options.vsync = engine::VsyncMode::Off;
        options.targetFrameRate = 0;
        auto gl = std::make_unique<OffscreenGl>();
        gl->platform = engine::SdlPlatform::Create(options);
        if (!gl->platform) return nullptr;
        gl->device = engine::GlRenderDevice::Create();
        if (!gl->device) return nullptr;
        return gl;
    }
};

// A suite's tests share one offscreen device at Width x Height: opened
// before the first test, closed after the last; each test skips where GL
// cannot start. Base is the suite's own fixture, if it has one.
template <int Width, int Height, typename Base = ::testing::Test>
class OffscreenGlSuite : public Base {
protected:
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

    static void SetUpTestSuite() { _offscreen = OffscreenGl::Open(Width, Height); }
    static void TearDownTestSuite() { _offscreen.reset(); }
    void SetUp() override {
        Base::SetUp();
        if (!_offscreen) GTEST_SKIP() << "OpenGL 3.3 could not be initialised here (SDL offscreen + Mesa)";
    }
    static engine::GlRenderDevice& Gl() { return *_offscreen->device; }

private:
    static inline std::unique_ptr<OffscreenGl> _offscreen;
};

}  // namespace test
