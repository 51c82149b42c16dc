// Frame cost of a voxel target with debris under Mesa's software renderer.
// Run without a display: the offscreen video driver is chosen unless
// SDL_VIDEODRIVER says otherwise, and llvmpipe gets two threads unless
// LP_NUM_THREADS says otherwise.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/BenchMain.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/CubeFaceCuller.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/NullRenderDevice.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kDebris = 3000;

struct Gpu {
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<GlRenderDevice> device;
    std::unique_ptr<GlRenderDevice> hardEdges;  // the same without edge smoothing, to price it
};

Gpu& SharedGpu() {
    static Gpu gpu = [] {
        // The final 0 keeps a value the environment already has. Both are set before the platform
        // is created, since the drivers read them as they start.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "2", 0);
        Gpu g;
        SdlPlatformOptions o;
        o.size = {kWidth, kHeight};
        o.visibility = WindowVisibility::Hidden;
        o.vsync = VsyncMode::Off;
        o.targetFrameRate = 0;
        g.platform = SdlPlatform::Create(o);
        // On failure the pointers stay null, and RunFrames skips its benchmark instead of drawing.
        if (g.platform) {
            g.device = GlRenderDevice::Create();
            g.hardEdges = GlRenderDevice::Create(0);
        }
        return g;
    }();
    // The device and the context go before static destruction tears down
    // what they rest on.
    static const bool cleanedUpAtEnd = (bench::AtEnd([] {
                                            // The lambda reaches gpu without a capture because it
                                            // is static. The enclosing bool is static too, so this
                                            // is registered once however many benchmarks call
                                            // SharedGpu.
                                            gpu.hardEdges.reset();
                                            gpu.device.reset();
                                            gpu.platform.reset();
                                        }),
                                        true);
    (void)cleanedUpAtEnd;
    return gpu;
}

// A target of about `voxels` unit cubes, a solid block about as wide as deep
// and somewhat taller, standing on the ground, plus debris scattered around
// it: small cubes of their own, tumbling, each with all faces in play.
struct TargetScene {
    Mesh cube = Mesh::Cube();
    Material material;
    // The colour aid on: every target voxel carries one of the symbols.
    Material marked[kCubeMarks];
    CubeFaceCuller culler;
    std::vector<DrawItem> items;
    std::vector<CubeFaceCuller::CubeHandle> handles;
    RenderCamera camera;

    explicit TargetScene(int voxels, bool withMarks = false) {
        for (int m = 0; m < kCubeMarks; ++m) marked[m].mark = m + 1;
        const int side = static_cast<int>(std::round(std::cbrt(voxels / 1.25)));
        const int height = (voxels + side * side - 1) / (side * side);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const Mat4 parent = Mat4::TRS({0, 0, 0}, Quat::Euler(0, 25, 0), Vec3::One());
        for (int i = 0; i < voxels; ++i) {
            const int x = i % side, z = (i / side) % side, y = i / (side * side);
            const Vec3 local{x - (side - 1) * 0.5f, y + 0.5f, z - (side - 1) * 0.5f};
            DrawItem item;
            item.mesh = &cube;
            item.material = withMarks ? &marked[i % kCubeMarks] : &material;
            item.model = parent * Mat4::TRS(local, Quat::Identity(), Vec3::One());
            item.color = {0.3f + 0.7f * y / height, 0.4f + 0.4f * unit(random), 0.9f - 0.6f * y / height};
            items.push_back(item);
            handles.push_back(culler.Add({1, local, 1.0f}));
        }
        const float reach = static_cast<float>(side) * 1.25f;
        for (int i = 0; i < kDebris; ++i) {
            const float angle = unit(random) * 6.2831853f;
            const float radius = side * 0.6f + unit(random) * reach;
            const Vec3 p{std::cos(angle) * radius, unit(random) * height * 0.8f, std::sin(angle) * radius};
            const Quat spin = Quat::Euler(unit(random) * 360, unit(random) * 360, unit(random) * 360);
            DrawItem item;
            item.mesh = &cube;
            item.material = &material;
            item.model = Mat4::TRS(p, spin, Vec3{0.45f, 0.45f, 0.45f});
            item.color = {unit(random), unit(random), unit(random)};
            items.push_back(item);
            handles.push_back({});
        }
        camera.position = {0, height * 1.1f, -side * 2.6f};
        camera.rotation = Quat::Euler(22.0f, 0.0f, 0.0f);
        camera.fieldOfView = 60.0f;
    }

    void Draw(RenderDevice& device) {
        FrameSetup setup;
        setup.width = kWidth;
        setup.height = kHeight;
        setup.backdrop = Backdrop::VerticalGradient({0.9f, 0.8f, 0.7f}, {0.4f, 0.6f, 0.9f});
        device.BeginFrame(setup);
        device.SetCamera(camera);
        device.SetLight(RenderLight{});
        for (size_t i = 0; i < items.size(); ++i) {
            items[i].visibleFaces = culler.VisibleFaces(handles[i]);
            device.Submit(items[i]);
        }
        device.EndFrame();
        // GL may queue work and return early; finishing here keeps the rendering inside the time
        // the caller measures.
        device.Finish();
    }
};

void RunFrames(benchmark::State& state, CubeDrawMode mode, bool smooth = true, bool withMarks = false) {
    Gpu& gpu = SharedGpu();
    GlRenderDevice* device = smooth ? gpu.device.get() : gpu.hardEdges.get();
    if (!device) {
        state.SkipWithError("no OpenGL context (SDL offscreen driver with Mesa is needed)");
        return;
    }
    TargetScene scene(static_cast<int>(state.range(0)), withMarks);
    device->SetCubeDrawMode(mode);
    scene.Draw(*device);  // uploads the mesh
    double seconds = 0.0;
    for (auto _ : state) {
        const double start = gpu.platform->NowSeconds();
        scene.Draw(*device);
        seconds += gpu.platform->NowSeconds() - start;
    }
    const FrameStats s = device->LastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["instances"] = static_cast<double>(s.instances);
    state.counters["frame_ms"] = benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations);
    device->SetCubeDrawMode(CubeDrawMode::VisibleFaces);
}

void BM_DrawTarget(benchmark::State& state) { RunFrames(state, CubeDrawMode::VisibleFaces); }
void BM_DrawTargetNaive(benchmark::State& state) { RunFrames(state, CubeDrawMode::WholeCubes); }
void BM_DrawTargetHardEdges(benchmark::State& state) { RunFrames(state, CubeDrawMode::VisibleFaces, false); }
// With the colour aid: the same draw calls, the symbols drawn by the face shader.
void BM_DrawTargetColorAid(benchmark::State& state) { RunFrames(state, CubeDrawMode::VisibleFaces, true, true); }

// The CPU share of a frame: culling, face expansion and batching, no GPU.
void BM_BatchTarget(benchmark::State& state) {
    TargetScene scene(static_cast<int>(state.range(0)));
    NullRenderDevice device;
    for (auto _ : state) scene.Draw(device);
    state.counters["triangles"] = static_cast<double>(device.LastFrameStats().triangles);
}

// CPU side of a break-up: a tenth of a target's voxels freed at once, every
// neighbour's mask kept current.
void BM_CullerBreakUp(benchmark::State& state) {
    const int voxels = static_cast<int>(state.range(0));
    TargetScene scene(voxels);
    const int freed = voxels / 10;
    for (auto _ : state) {
        // Handles follow the build order, so for 10,000 voxels the 1,000 freed are the two lowest
        // layers and half of the third.
        for (int i = 0; i < freed; ++i) scene.culler.Remove(scene.handles[static_cast<size_t>(i)]);
        state.PauseTiming();
        TargetScene fresh(voxels);
        // A handle belongs to the culler that gave it, so the two are swapped together. The items
        // stay, as those of fresh point to its own cube and material.
        std::swap(scene.culler, fresh.culler);
        std::swap(scene.handles, fresh.handles);
        state.ResumeTiming();
    }
    state.counters["voxels_freed"] = freed;
}

}  // namespace

BENCHMARK(BM_DrawTarget)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawTargetNaive)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawTargetHardEdges)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawTargetColorAid)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BatchTarget)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CullerBreakUp)->Arg(10000)->Unit(benchmark::kMicrosecond);
