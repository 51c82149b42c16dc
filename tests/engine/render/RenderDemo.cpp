// A window with a spinning block of 5,000 coloured cubes, a polyline and a
// rounded panel: a quick look at the platform and render layers together.
//
//   render_demo [--size WxH] [--frames N] [--hidden] [--screenshot PATH]
//
// With --screenshot it renders a few frames (or N), writes the last one and exits.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/CubeFaceCuller.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/WritePng.h"

using namespace engine;

namespace {

struct Options {
    Vec2Int size{540, 960};
    // A negative count means no limit: the loop then runs until the window closes or Escape is
    // pressed.
    int frames = -1;
    bool hidden = false;
    std::string screenshot;
};

// Options with a value consume the next argument through ++i. One given last without its value
// fails hasValue and drops to the final else, so a trailing "--size" returns false. On false, o
// may already hold earlier options.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--size" && hasValue) {
            // Both numbers must be read: "640x480" gives 2 matches and passes, "640" gives 1 and
            // is refused.
            if (std::sscanf(argv[++i], "%dx%d", &o.size.x, &o.size.y) != 2) return false;
        } else if (arg == "--frames" && hasValue) {
            o.frames = std::atoi(argv[++i]);
        } else if (arg == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (arg == "--hidden") {
            o.hidden = true;
        } else {
            return false;
        }
    }
    // Done after the loop so that the order of --frames and --screenshot does not matter. Without
    // a limit the screenshot branch in main would not be reached.
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 3;
    return true;
}

// Hue is a fraction of a turn. The three channels read one trapezoid curve at different offsets:
// for h=0, s=1, v=1, t is 5, 3, 1, the clamped minimum is 0, 1, 1, and the result is pure red.
Color Hsv(float h, float s, float v) {
    const float k[3] = {5.0f, 3.0f, 1.0f};
    float rgb[3];
    for (int i = 0; i < 3; ++i) {
        const float t = std::fmod(k[i] + h * 6.0f, 6.0f);
        rgb[i] = v - v * s * std::max(0.0f, std::min({t, 4.0f - t, 1.0f}));
    }
    return {rgb[0], rgb[1], rgb[2]};
}

struct Voxel {
    Vec3 local;
    Color color;
    CubeFaceCuller::CubeHandle handle;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: render_demo [--size WxH] [--frames N] [--hidden] [--screenshot PATH]\n");
        return 2;
    }
    SdlPlatformOptions platformOptions;
    platformOptions.size = options.size;
    platformOptions.title = "Voxel Cannon render demo";
    platformOptions.visibility = options.hidden ? WindowVisibility::Hidden : WindowVisibility::Shown;
    auto platform = SdlPlatform::Create(platformOptions);
    if (!platform) return 1;
    auto device = GlRenderDevice::Create();
    if (!device) return 1;

    // A 20 x 10 x 25 block centred on its parent, coloured by height and depth.
    const Mesh cube = Mesh::Cube();
    // Draw items keep pointers to this material and to the cube mesh, so both must live as long as
    // the frame loop.
    const Material lit;
    CubeFaceCuller culler;
    std::vector<Voxel> voxels;
    const int nx = 20, ny = 10, nz = 25;
    const float size = 0.14f;
    for (int x = 0; x < nx; ++x)
        for (int y = 0; y < ny; ++y)
            for (int z = 0; z < nz; ++z) {
                // Subtracting half the index range centres the block: x runs from (0 - 9.5) * 0.14
                // = -1.33 to +1.33.
                const Vec3 local{(x - (nx - 1) * 0.5f) * size, (y - (ny - 1) * 0.5f) * size,
                                 (z - (nz - 1) * 0.5f) * size};
                // A little per-voxel variation shows the cubes apart.
                const float jitter = 0.9f + 0.1f * static_cast<float>((x * 7 + y * 13 + z * 5) % 5) / 4.0f;
                // Jitter runs from 0.9 to 1.0 in steps of 0.025. Multiplying by the float before
                // dividing by ny or nx avoids integer division, which would give 0 for every
                // index.
                const Color c = Hsv(0.6f * y / ny + 0.15f * x / nx, 0.7f, 0.95f * jitter);
                // The culler gets the unrotated position, so nothing is registered again as the
                // block turns.
                voxels.push_back({local, c, culler.Add({1, local, size})});
            }

    Polyline trajectory;
    for (int i = 0; i <= 40; ++i) {
        const float t = i / 40.0f;
        // A parabola from (-1.8, -2.6) at t=0 to (1.4, -1.0) at t=1, highest near t=0.74.
        trajectory.points.push_back({-1.8f + 3.2f * t, -2.6f + 5.0f * t - 3.4f * t * t, -2.6f});
    }
    trajectory.width = 0.08f;
    trajectory.color = {1.0f, 1.0f, 1.0f, 0.85f};

    RenderCamera camera;
    camera.position = {0, 1.8f, -9.0f};
    camera.rotation = Quat::Euler(9.0f, 0.0f, 0.0f);
    camera.fieldOfView = 50.0f;
    RenderLight light;

    std::vector<InputEvent> events;
    int frame = 0;
    const double start = platform->NowSeconds();
    while (platform->PollEvents(events)) {
        events.clear();
        if (platform->KeyWentDown(Key::Escape)) break;
        const Vec2Int screen = platform->ScreenSize();
        // With a frame limit, time comes from the frame number, so a given frame has the same
        // rotation on every run: the third frame is at 2/60 s, a yaw of about 31.3 degrees.
        // Otherwise the clock drives it.
        const double t = options.frames >= 0 ? frame / 60.0 : platform->NowSeconds() - start;

        FrameSetup setup;
        setup.width = screen.x;
        setup.height = screen.y;
        setup.backdrop = Backdrop::VerticalGradient({0.93f, 0.78f, 0.62f}, {0.36f, 0.55f, 0.86f});
        setup.timeSeconds = t;
        device->BeginFrame(setup);
        device->SetCamera(camera);
        device->SetLight(light);

        const Mat4 parent = Mat4::TRS({0, 0.2f, 0}, Quat::Euler(-12.0f, 30.0f + static_cast<float>(t) * 40.0f, 0.0f),
                                      Vec3::One());
        for (const Voxel& v : voxels) {
            DrawItem item;
            item.mesh = &cube;
            item.material = &lit;
            // Read right to left: the unit cube is scaled, moved to its place in the block, then
            // turned with the whole block.
            item.model = parent * Mat4::TRS(v.local, Quat::Identity(), Vec3{size, size, size});
            item.color = v.color;
            item.visibleFaces = culler.VisibleFaces(v.handle);
            device->Submit(item);
        }
        device->DrawPolyline(trajectory);

        // A bottom panel with a shadow and an outline, and a bar inside it.
        const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
        ScreenQuad panel;
        panel.min = {w * 0.08f, h * 0.05f};
        panel.max = {w * 0.92f, h * 0.17f};
        panel.shape = QuadShape::RoundedRectangle;
        panel.cornerRadius = h * 0.03f;
        panel.color = {1.0f, 1.0f, 1.0f, 0.92f};
        panel.outlineWidth = 4.0f;
        panel.outlineColor = {0.25f, 0.45f, 0.85f, 1.0f};
        panel.shadowColor = {0.0f, 0.0f, 0.0f, 0.35f};
        panel.shadowSoftness = 12.0f;
        panel.shadowOffset = {0.0f, -8.0f};
        device->DrawScreenQuad(panel);
        ScreenQuad bar;
        bar.min = {w * 0.14f, h * 0.09f};
        // The full track is 72% of the width and the bar fills 65% of it, so it ends at 0.14 +
        // 0.468 = 0.608 of the width.
        bar.max = {w * (0.14f + 0.72f * 0.65f), h * 0.13f};
        bar.shape = QuadShape::RoundedRectangle;
        bar.cornerRadius = h * 0.02f;
        bar.color = {0.98f, 0.62f, 0.18f, 1.0f};
        device->DrawScreenQuad(bar);
        device->EndFrame();

        ++frame;
        if (options.frames >= 0 && frame >= options.frames) {
            const FrameStats s = device->LastFrameStats();
            Log::Info("render_demo: {0} draw calls, {1} triangles, {2} instances", s.drawCalls, s.triangles,
                      s.instances);
            if (!options.screenshot.empty()) {
                // Read before any swap of this frame, because OpenGL leaves the back buffer
                // undefined after one. The break below then leaves without swapping.
                auto pixels = device->ReadPixels();
                if (!pixels || !WritePng(options.screenshot, *pixels)) return 1;
                Log::Info("render_demo: wrote {0}", options.screenshot);
            }
            break;
        }
        platform->SwapBuffers();
    }
    // GL objects must be released while their context exists, so the device goes before the
    // platform. Early returns get the same order because device is declared later.
    device.reset();
    return 0;
}
