// Reading a voxel target file and copying it into the scene: the cost of
// placing a stage's target. Each voxel is a copy of a voxel template (three
// components, seven debris pieces with two each) on a line of its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/TemplateWriter.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class BenchVoxel : public Component {
public:
    static constexpr const char* kTypeName = "BenchVoxel";
    Color color;
    Vec3Int index;
    // The names given here are the keys under which the fields appear in the template files, so
    // renaming one changes the format of the written target.
    static void DescribeFields(ComponentTypeBuilder<BenchVoxel>& t) {
        t.Field("color", &BenchVoxel::color).Field("index", &BenchVoxel::index);
    }
};

class BenchRenderer : public Component {
public:
    static constexpr const char* kTypeName = "BenchRenderer";
    Color color;
    bool visible = true;
    static void DescribeFields(ComponentTypeBuilder<BenchRenderer>& t) {
        t.Field("color", &BenchRenderer::color).Field("visible", &BenchRenderer::visible);
    }
};

class BenchCollider : public Component {
public:
    static constexpr const char* kTypeName = "BenchCollider";
    Vec3 size{1, 1, 1};
    // False by default, while kVoxel sets it to true, so the template carries a field value that
    // differs from the default.
    bool trigger = false;
    static void DescribeFields(ComponentTypeBuilder<BenchCollider>& t) {
        t.Field("size", &BenchCollider::size).Field("trigger", &BenchCollider::trigger);
    }
};

class BenchPiece : public Component {
public:
    static constexpr const char* kTypeName = "BenchPiece";
    float shrinkSeconds = 1;
    static void DescribeFields(ComponentTypeBuilder<BenchPiece>& t) { t.Field("shrinkSeconds", &BenchPiece::shrinkSeconds); }
};

// Names component types by their kTypeName strings, so the two must change together. One copy
// makes 8 objects and 3 + 7 * 2 = 17 components; 10000 voxels therefore mean 80000 objects and
// 170000 components.
constexpr const char* kVoxel = R"({
  "name": "Voxel",
  "components": [
    {"type": "BenchVoxel"},
    {"type": "BenchRenderer"},
    {"type": "BenchCollider", "fields": {"trigger": true}}
  ],
  "children": [
    {"name": "Cube_cell", "active": false, "components": [{"type": "BenchPiece"}, {"type": "BenchRenderer"}]},
    {"name": "Cube_cell.001", "active": false, "position": [0.1, 0, 0], "components": [{"type": "BenchPiece"}, {"type": "BenchRenderer"}]},
    {"name": "Cube_cell.002", "active": false, "position": [0, 0.1, 0], "components": [{"type": "BenchPiece"}, {"type": "BenchRenderer"}]},
    {"name": "Cube_cell.003", "active": false, "position": [0, 0, 0.1], "components": [{"type": "BenchPiece"}, {"type": "BenchRenderer"}]},
    {"name": "Cube_cell.004", "active": false, "position": [-0.1, 0, 0], "components": [{"type": "BenchPiece"}, {"type": "BenchRenderer"}]},
    {"name": "Cube_cell.005", "active": false, "position": [0, -0.1, 0], "components": [{"type": "BenchPiece"}, {"type": "BenchRenderer"}]},
    {"name": "Cube_cell.006", "active": false, "position": [0, 0, -0.1], "components": [{"type": "BenchPiece"}, {"type": "BenchRenderer"}]}
  ]
}
)";

// A folder with the voxel template and a target of `voxels` copies, made once per size.
struct TargetFiles {
    std::filesystem::path root;
    std::filesystem::path target;
    size_t bytes = 0;

    // Builds the target once in a scene of its own, writes it out and keeps just the paths and the
    // size. None of this is inside a timed loop.
    explicit TargetFiles(int voxels) {
        // The types are registered before the template is loaded, since its JSON refers to them by
        // name.
        RegisterComponent<BenchVoxel>();
        RegisterComponent<BenchRenderer>();
        RegisterComponent<BenchCollider>();
        RegisterComponent<BenchPiece>();
        // The voxel count is part of the folder name, so targets of different sizes do not
        // overwrite each other.
        root = std::filesystem::temp_directory_path() / ("vc-bench-assets-" + std::to_string(voxels));
        std::filesystem::create_directories(root / "Templates");
        {
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before it is loaded below.
            std::ofstream(root / "Templates/Voxel.json") << kVoxel;
        }
        // The root is shared state that the destructor resets, so two TargetFiles should not be
        // alive at the same time.
        Resources::SetRoot(root);
        auto voxel = Resources::Load<ObjectTemplate>("Templates/Voxel");

        Engine engine;
        SceneObject& t = engine.CreateObject("Target");
        // A fixed seed gives the same colours, and so the same file contents, in each run.
        std::mt19937 random(7);
        // The smallest cube that holds the voxels: the cube root of 10000 is about 21.5, so the
        // side is 22, with room for 10648.
        const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(voxels))));
        const Color palette[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.7f, 0.3f, 1}, {0.2f, 0.4f, 0.9f, 1}, {1, 0.85f, 0.1f, 1}};
        for (int i = 0; i < voxels; ++i) {
            // Fills x first, then y, then z. With a side of 22, voxel 500 lands at (16, 0, 1),
            // since 500 = 1 * 484 + 0 * 22 + 16.
            const Vec3Int cell{i % side, (i / side) % side, i / (side * side)};
            SceneObject& v = voxel->Instantiate(&t);
            v.SetLocalPosition({cell.x * 0.2f - 1.5f, cell.y * 0.2f, cell.z * 0.2f - 1.5f});
            auto* bv = v.GetComponent<BenchVoxel>();
            bv->index = cell;
            bv->color = palette[random() % 4];
            // The colour goes into two components, so each voxel has two values that differ from
            // the template.
            v.GetComponent<BenchRenderer>()->color = bv->color;
        }
        target = root / "Targets/Target.json";
        // Without the file there is nothing to measure, so the program stops here.
        if (!TemplateWriter::SaveObject(t, target)) std::abort();
        bytes = std::filesystem::file_size(target);
    }
    ~TargetFiles() {
        Resources::SetRoot({});
        std::error_code ec;
        // Setting VC_BENCH_KEEP to some value leaves the folder in place for inspection. The
        // error_code overload keeps a failed removal from throwing out of the destructor.
        if (!std::getenv("VC_BENCH_KEEP")) std::filesystem::remove_all(root, ec);
    }
};

std::shared_ptr<ObjectTemplate> ReadTarget(const TargetFiles& files) {
    return TemplateReader("Targets/Target.json").ReadFile(files.target);
}

// Times reading plus copying. Each iteration gets a new Engine, so copies do not pile up, and its
// creation and destruction fall in the paused parts.
void BM_LoadTargetFile(benchmark::State& state) {
    const int voxels = static_cast<int>(state.range(0));
    TargetFiles files(voxels);
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        state.ResumeTiming();

        auto target = ReadTarget(files);
        SceneObject& copy = target->Instantiate();
        benchmark::DoNotOptimize(&copy);

        state.PauseTiming();
        // Must be read before the engine is reset.
        objects = engine->ObjectCount();
        engine.reset();
        // target is released at the end of the loop body, after timing has resumed, so that
        // release counts towards the result.
        state.ResumeTiming();
    }
    state.counters["voxels"] = voxels;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["fileKiB"] = static_cast<double>(files.bytes) / 1024.0;
}

// The two halves of the above, to see where the time goes.
void BM_ReadTargetFile(benchmark::State& state) {
    // The constructor's Engine is already gone here, so the reading runs without a scene. The
    // returned template is released inside the timed loop.
    TargetFiles files(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadTarget(files));
}

void BM_CopyTargetIntoScene(benchmark::State& state) {
    TargetFiles files(static_cast<int>(state.range(0)));
    // Read once before the loop, so the iterations copy the same template and the timing covers
    // Instantiate without any parsing.
    auto target = ReadTarget(files);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(&target->Instantiate());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

}  // namespace

// The argument arrives as state.range(0), the number of voxels. The three use the same size so
// that their times can be compared.
BENCHMARK(BM_LoadTargetFile)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTargetFile)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTargetIntoScene)->Arg(10000)->Unit(benchmark::kMillisecond);
