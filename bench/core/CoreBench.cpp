// Frame loop, template copy and frame task costs at the sizes a large voxel
// target reaches.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"

using namespace engine;

namespace {

// Gives the frame loop a hook to call; the counter is the smallest work that still changes state.
class Ticker : public Component {
public:
    static constexpr const char* kTypeName = "Ticker";
    int ticks = 0;
    void OnFrame() override { ++ticks; }
};

// Has no frame hook, so in the frame loop it stands for components that are only stored, and in
// the template copy it is the payload of each node.
class Idle : public Component {
public:
    static constexpr const char* kTypeName = "Idle";
    float value = 0;
};

class Waiter : public Component {
public:
    static constexpr const char* kTypeName = "Waiter";
    int resumes = 0;
    // Has no exit: each resume adds one and suspends again until the next frame, so a started task
    // stays running.
    FrameTask Loop() {
        for (;;) {
            ++resumes;
            co_await NextFrame{};
        }
    }
};

void BM_FrameLoop(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine engine;
    const int objects = static_cast<int>(state.range(0));
    // Objects in groups of five under roots; every fifth has a frame hook.
    SceneObject* parent = nullptr;
    for (int i = 0; i < objects; ++i) {
        // A new root starts at every 50th index, so 50000 objects bring 1000 roots on top, each
        // with 50 children.
        if (i % 50 == 0) parent = &engine.CreateObject("group");
        SceneObject& o = engine.CreateObject("o", parent);
        // Of each five objects one gets a Ticker, one an Idle and three stay bare: 10000 hooks for
        // 50000 objects.
        if (i % 5 == 0) o.AddComponent<Ticker>();
        else if (i % 5 == 1) o.AddComponent<Idle>();
    }
    // One frame runs before the timed loop, so first-frame work stays out of the result.
    engine.RunFrame(1.0f / 60.0f);
    for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(engine.ObjectCount());
}
BENCHMARK(BM_FrameLoop)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The peak resident size, which Linux reports in kilobytes. It never falls, so a difference of two
// readings shows only growth beyond the earlier peak.
long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_TemplateCopy(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    // A voxel: one component, seven hidden pieces with one component each.
    auto voxel = std::make_shared<ObjectTemplate>();
    voxel->Root().name = "Voxel";
    voxel->Root().components.push_back({&ComponentTypeOf<Idle>(), {}});
    for (int p = 0; p < 7; ++p) {
        TemplateNode piece;
        piece.name = p == 0 ? "Cube_cell" : "Cube_cell.00" + std::to_string(p);
        piece.components.push_back({&ComponentTypeOf<Idle>(), {}});
        voxel->Root().children.push_back(piece);
    }
    ObjectTemplate target;
    target.Root().name = "Target";
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        TemplateNode copy;
        // Every node shares the one voxel template through its pointer; only the position differs
        // per copy.
        copy.base = voxel;
        // Fills layers of 22 by 22, x first, then z, then y: i = 500 gives x 16, y 1, z 0.
        copy.position = {float(i % 22), float(i / 484), float((i / 22) % 22)};
        target.Root().children.push_back(copy);
    }
    const long before = PeakRssKb();
    for (auto _ : state) {
        state.PauseTiming();
        // Each copy goes into a fresh engine. Building it and tearing it down happen with the
        // clock paused, and the old engine is gone before the next is made.
        auto engine = std::make_unique<Engine>();
        state.ResumeTiming();
        SceneObject& copy = target.Instantiate();
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(target.ObjectCount());
    state.counters["peak_growth_MB"] = static_cast<double>(PeakRssKb() - before) / 1024.0;
}
BENCHMARK(BM_TemplateCopy)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FrameTasks(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<Waiter*> waiters;
    for (int i = 0; i < n; ++i) {
        auto& w = engine.CreateObject("w").AddComponent<Waiter>();
        // Each component runs its own task, so with 10000 of them a timed frame resumes 10000
        // coroutines.
        w.StartTask(w.Loop());
    }
    for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
    state.counters["tasks"] = static_cast<double>(engine.Tasks().RunningCount());
}
BENCHMARK(BM_FrameTasks)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
