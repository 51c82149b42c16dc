// The batch voxeliser against the step-by-step generator on one model: a
// long capsule of about 70,000 triangles with a 256 x 256 texture, 128 cells
// along its length. Counters: cells per second (cells of the grid walked)
// and the process's peak memory. The step-by-step generator runs as in the
// authoring scene, on cells made from the game's voxel template.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <cmath>
#include <memory>

#include "apps/voxel-tools/CellTemplate.h"
#include "apps/voxel-tools/FastVoxeliser.h"
#include "apps/voxel-tools/SourceModel.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Texture.h"
#include "game/core/GameComponents.h"
#include "game/objectgenerator/VoxelModelGenerator.h"

using namespace engine;

namespace {

constexpr int kCells = 128;

// A capsule along x, 8 units long and 1 across, in the engine's winding.
std::shared_ptr<Mesh> Capsule() {
    // 125 strips of 280 quads make 70,000 triangles on 126 rings, 35,280 vertices in all.
    const int around = 280, along = 125;
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i <= along; ++i) {
        const float t = static_cast<float>(i) / along;
        const float x = -4.0f + 8.0f * t;
        // Rounded ends: the radius falls off over the last half unit.
        const float end = std::min(x + 4.0f, 4.0f - x);
        // At 0.25 from a tip the radius is 0.5 * sqrt(1 - 0.25) = 0.433; at the tip it is 0, so
        // the end ring is a single point. The max keeps rounding from taking the root of a
        // negative number.
        const float r = end < 0.5f ? 0.5f * std::sqrt(std::max(0.0f, 1.0f - (0.5f - end) * (0.5f - end) * 4.0f)) : 0.5f;
        for (int j = 0; j < around; ++j) {
            const float a = 6.2831853f * j / around;
            positions.push_back({x, r * std::cos(a), r * std::sin(a)});
            uvs.push_back({t, static_cast<float>(j) / around});
        }
    }
    for (int i = 0; i < along; ++i)
        for (int j = 0; j < around; ++j) {
            // The modulo closes the ring without doubled vertices: for i = 1, j = 279, a is 559, b
            // is 280, c is 839 and d is 560.
            const std::uint32_t a = i * around + j, b = i * around + (j + 1) % around;
            const std::uint32_t c = a + around, d = b + around;
            // Two triangles share the edge b-c. Both run round in the same direction, so the
            // surface faces one way; changing the order of just one would turn it inside out.
            for (std::uint32_t k : {a, b, c, b, d, c}) indices.push_back(k);
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetData(positions, {}, uvs, indices);
    return mesh;
}

std::shared_ptr<Texture> Stripes() {
    auto t = std::make_shared<Texture>(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            t->SetPixel(x, y, Color((x / 32) % 2 ? 1.0f : 0.25f, (y / 64) % 2 ? 0.75f : 0.25f, 0.5f, 1));
    return t;
}

struct Model {
    std::shared_ptr<Mesh> mesh = Capsule();
    std::shared_ptr<Texture> texture = Stripes();
    // 128 cells over 8 units is a scale of 16, which makes the capsule 128 cells long and 16
    // across.
    float scale = kCells / 8.0f;
};

const Model& TheModel() {
    // Built on the first call and shared, so both generators get the same mesh and texture, and
    // building them stays outside the timed loops.
    static const Model m;
    return m;
}

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux gives ru_maxrss in kilobytes. It is a high-water mark for the whole process and never
    // falls, so a benchmark run later also shows the peak of those before it.
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_VoxeliseFast(benchmark::State& state) {
    const Model& m = TheModel();
    VoxelTools::FastVoxeliseSettings s;
    s.scale = m.scale;
    s.colorLevel = 5;
    s.threads = static_cast<int>(state.range(0));
    size_t grid = 0, kept = 0;
    for (auto _ : state) {
        VoxelTools::FastVoxelModel out;
        std::string error;
        if (!VoxelTools::FastVoxeliser::Voxelise(*m.mesh, *m.texture, s, out, error)) state.SkipWithError(error.c_str());
        grid = out.gridCells;
        kept = out.cells.size();
        benchmark::DoNotOptimize(out.cells.data());
    }
    // A rate counter is divided by the measured time: 30,000 cells over 10 iterations in 2 s shows
    // 150,000.
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(grid) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["voxels"] = static_cast<double>(kept);
    state.counters["triangles"] = static_cast<double>(m.mesh->TriangleCount());
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_VoxeliseFast)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

struct GeneratorRun {
    double grid = 0;       // cells of the grid walked
    double kept = 0;       // cells made (touching the model)
    double cellBytes = 0;  // heap the made cells hold, after the first step
    bool ok = false;
};

double HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// The step-by-step generator as the authoring scene runs it, on cells made
// from the game's voxel template, its four steps one frame apart.
GeneratorRun RunGenerator(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Texture>& texture, float scale) {
    GeneratorRun run;
    Log::SetStderrEnabled(false);
    Resources::SetRoot({});
    RegisterStandardLoaders();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterGameComponents();
    // The authoring scene's cell: the game's voxel with its seven debris pieces.
    auto gameVoxel = Resources::Load<ObjectTemplate>("Templates/Voxel");
    if (!gameVoxel) return run;
    const auto cell = VoxelTools::MakeCellTemplate(*gameVoxel);
    Engine engine;
    PhysicsWorld physics(engine);
    SceneObject& model = engine.CreateObject("Model");
    model.SetLayer(Layers::NameToLayer("OriginalModel"));
    model.SetLocalScale({scale, scale, scale});
    auto& r = model.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    auto material = std::make_shared<Material>();
    material->texture = texture;
    r.SetSharedMaterial(material);
    model.AddComponent<MeshCollider>().SetMesh(mesh);
    SceneObject& cells = engine.CreateObject("Cells");
    auto& g = engine.CreateObject("Generator").AddComponent<ObjectGenerator::VoxelModelGenerator>();
    g.original = model;
    g.voxelModel = cells;
    g.voxelPrefab = cell;
    g.colorLevel = 5;
    engine.RunFrame(1.0f / 60.0f);
    const double before = HeapBytes();
    for (int step = 0; step < 4; ++step) {
        g.RunNextStep();
        engine.RunFrame(1.0f / 60.0f);
        if (step == 0) run.cellBytes = HeapBytes() - before;
    }
    run.grid = g.currentVoxel;
    run.kept = static_cast<double>(cells.ChildCount());
    run.ok = run.kept > 0;
    engine.Clear();
    return run;
}

void BM_VoxeliseStepByStep(benchmark::State& state) {
    const Model& m = TheModel();
    GeneratorRun run;
    for (auto _ : state) run = RunGenerator(m.mesh, m.texture, m.scale);
    if (!run.ok) state.SkipWithError("no Templates/Voxel under the assets folder, or no cells");
    state.counters["cells/s"] = benchmark::Counter(run.grid * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["voxels"] = run.kept;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_VoxeliseStepByStep)->Iterations(1)->Unit(benchmark::kMillisecond);

// The project's model with the largest grid at the given cells along its
// longest side (the authoring tool's --cells), scaled as the tool scales it.
// Counters: grid cells per second, the cells made, the heap a made cell holds
// (bytes_per_cell, the figure the generator's memory check uses) and per cell
// of the grid walked, and the process's peak resident size.
void BM_GeneratorProjectModel(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    const char* env = std::getenv("VC_ASSETS_DIR");
    const std::filesystem::path models = std::filesystem::path(env ? env : VC_SOURCE_ASSETS_DIR) / "Models";
    VoxelTools::SourceModel best;
    double bestCells = 0;
    float bestScale = 1;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(models, ec)) {
        if (entry.path().extension() != ".obj") continue;
        VoxelTools::SourceModel m;
        std::string error;
        if (!VoxelTools::SourceModelLoader::Load(entry.path(), m, error)) continue;
        const Vec3 size = m.mesh->LocalBounds().Size();
        const float longest = std::max({size.x, size.y, size.z});
        if (!(longest > 0)) continue;
        const float scale = static_cast<float>(wanted) / longest;
        const double cells = std::ceil(size.x * scale) * std::ceil(size.y * scale) * std::ceil(size.z * scale);
        if (cells > bestCells) best = m, bestCells = cells, bestScale = scale;
    }
    if (!best.mesh) {
        state.SkipWithError("no project model under assets/Models");
        return;
    }
    GeneratorRun run;
    for (auto _ : state) run = RunGenerator(best.mesh, best.texture, bestScale);
    if (!run.ok) {
        state.SkipWithError("the generator made no cells");
        return;
    }
    state.SetLabel(best.objPath.stem().string());
    state.counters["cells"] = run.grid;
    state.counters["cells/s"] = benchmark::Counter(run.grid * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["voxels"] = run.kept;
    state.counters["bytes_per_cell"] = run.cellBytes / run.kept;
    state.counters["bytes_per_grid_cell"] = run.cellBytes / run.grid;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_GeneratorProjectModel)->Arg(64)->Arg(128)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
