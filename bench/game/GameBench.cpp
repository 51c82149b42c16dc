// The game as a whole, headless, on the real launch scene and catalogue:
// start-up to the first frame that takes a drag, and autoplay through stages.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "apps/game/AutoplayBot.h"
#include "apps/game/GameApp.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvents.h"
#include "game/data/StageDatabase.h"
#include "game/ui/Joystick.h"

namespace fs = std::filesystem;

namespace {

// Kilobytes from /proc/self/status ("VmHWM" peak, "VmRSS" now).
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

// The resident size with the allocator's free pages handed back first, so
// a transient peak (a large target's load) does not read as growth.
long TrimmedRssKb() {
    malloc_trim(0);
    return StatusKb("VmRSS:");
}

// Bytes the allocator has handed out and not had back: what a leak grows,
// unlike the resident size, which also keeps pages a freed peak left behind.
long LiveHeapKb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

fs::path FreshFolder() {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("vc-bench-" + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

// The catalogue index of the stage with the most voxels, and that count.
std::pair<int, int> LargestStage() {
    // A started game has every loader and component type registered.
    const fs::path data = FreshFolder();
    CommandLine o;
    o.headless = true;
    o.dataDir = data.string();
    o.demo = true;
    GameApp app(o);
    app.Start();
    auto db = engine::Resources::Load<StageDatabase>("Data/StageData");
    std::pair<int, int> best{0, 0};
    if (!db) return best;
    for (size_t i = 0; i < db->stages.size(); ++i) {
        const auto& e = db->stages[i].enemy;
        const int n = e ? static_cast<int>(e->Root().children.size()) : 0;
        if (n > best.second) best = {static_cast<int>(i), n};
    }
    app.Finish();
    fs::remove_all(data);
    return best;
}

CommandLine Options(const fs::path& data) {
    CommandLine o;
    o.headless = true;
    o.seed = 1;
    o.dataDir = data.string();
    o.loadingSeconds = 0;
    o.printStageLines = false;
    // An app-open advert would cover the first frames; the engine's share is measured.
    o.serviceSettings = {"ads.fail.app_open.load=1"};
    return o;
}

// The game scene takes a drag: the aiming control is the topmost element
// under its own centre.
bool TakesADrag() {
    auto* events = engine::UiEvents::Current();
    auto* engine = engine::Engine::TryGet();
    if (!events || !engine) return false;
    auto sticks = engine->FindComponents<Joystick>();
    if (sticks.empty()) return false;
    auto* rect = sticks.front()->Owner().GetComponent<engine::RectTransform>();
    if (!rect) return false;
    const engine::UiRect r = rect->ScreenRect();
    const auto hit = events->Raycast({(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f});
    return hit && hit->object && (hit->object == &sticks.front()->Owner() || hit->object->IsDescendantOf(sticks.front()->Owner()));
}

void BM_StartToInteractive(benchmark::State& state) {
    const auto [largest, voxels] = LargestStage();
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path data = FreshFolder();
        std::ofstream(data / "preferences.json") << "{\"Stage\": " << largest << "}";
        state.ResumeTiming();
        {
            GameApp app(Options(data));
            if (!app.Start()) {
                state.SkipWithError("the game did not start");
                break;
            }
            while (!TakesADrag() && app.FramesRun() < 100000) {
                app.Frame();
                // The scene file is read on a loader thread.
                if (app.FramesRun() > 60) std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            frames = app.FramesRun();
            state.PauseTiming();
            app.Finish();
        }
        fs::remove_all(data);
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["largest_stage_voxels"] = voxels;
    state.counters["peak_MB"] = StatusKb("VmHWM:") / 1024.0;
}
BENCHMARK(BM_StartToInteractive)->Unit(benchmark::kMillisecond)->Iterations(5);

int CatalogueSize() {
    auto db = engine::Resources::Load<StageDatabase>("Data/StageData");
    return db ? static_cast<int>(db->stages.size()) : 0;
}

// Arg 10: the rate over ten stages. Arg 0: two laps of the whole catalogue;
// the memory growth is taken between the end of the first lap and the end
// of the second (the same stages again, so nothing grows but what leaks),
// scaled to 100 stages: the resident size after a trim, and the live heap.
void BM_AutoplayStages(benchmark::State& state) {
    LargestStage();  // registers every type, so the catalogue can be read
    const int lap = CatalogueSize();
    const bool laps = state.range(0) == 0;
    const int stages = laps ? 2 * lap : static_cast<int>(state.range(0));
    long growthKb = 0;
    long heapGrowthKb = 0;
    int played = 0;
    for (auto _ : state) {
        const fs::path data = FreshFolder();
        CommandLine o = Options(data);
        o.autoplay = true;
        o.stages = stages;
        {
            GameApp app(o);
            if (!app.Start()) {
                state.SkipWithError("the game did not start");
                break;
            }
            long rssAfterLap = -1;
            long heapAfterLap = 0;
            while (app.Frame()) {
                const size_t lines = app.Bot() ? app.Bot()->Lines().size() : 0;
                if (laps && rssAfterLap < 0 && static_cast<int>(lines) >= lap) {
                    rssAfterLap = TrimmedRssKb();
                    heapAfterLap = LiveHeapKb();
                }
                if (app.FramesRun() > 60 && lines == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
            if (laps && rssAfterLap >= 0) {
                growthKb = TrimmedRssKb() - rssAfterLap;
                heapGrowthKb = LiveHeapKb() - heapAfterLap;
            }
            played += app.Bot() ? static_cast<int>(app.Bot()->Lines().size()) : 0;
            app.Finish();
        }
        fs::remove_all(data);
    }
    state.counters["stages"] = played;
    state.counters["stages_per_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    if (laps && lap > 0) {
        state.counters["growth_kB_per_100_stages"] = static_cast<double>(growthKb) * 100.0 / lap;
        state.counters["heap_growth_kB_per_100_stages"] = static_cast<double>(heapGrowthKb) * 100.0 / lap;
    }
}
BENCHMARK(BM_AutoplayStages)->Arg(10)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
