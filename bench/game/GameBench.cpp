// The game as a whole, headless, on the real launch scene and catalogue:
// start-up to the first frame that takes a drag, and autoplay through stages.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "apps/game/AutoplayBot.h"
#include "apps/game/GameApp.h"
#include "bench/support/HeapPeak.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvents.h"
#include "game/core/Defines.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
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
        const auto e = db->stages[i].LoadEnemy();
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
// under its own centre. The control is looked for until found, then kept.
bool TakesADrag(engine::Ref<Joystick>& stick) {
    auto* events = engine::UiEvents::Current();
    auto* engine = engine::Engine::TryGet();
    if (!events || !engine) return false;
    if (!stick) {
        auto sticks = engine->FindComponents<Joystick>();
        if (sticks.empty()) return false;
        stick = engine::Ref<Joystick>(sticks.front());
    }
    auto* rect = stick->Owner().GetComponent<engine::RectTransform>();
    if (!rect) return false;
    const engine::UiRect r = rect->ScreenRect();
    const auto hit = events->Raycast({(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f});
    return hit && hit->object && (hit->object == &stick->Owner() || hit->object->IsDescendantOf(stick->Owner()));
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
            CommandLine o = Options(data);
            // A player the consent form is not shown to: the form would
            // cover the control, and answering it is the player's time.
            o.serviceSettings.push_back("consent.required=0");
            GameApp app(o);
            if (!app.Start()) {
                state.SkipWithError("the game did not start");
                break;
            }
            engine::Ref<Joystick> stick;
            while (!TakesADrag(stick) && app.FramesRun() < 100000) app.Frame();
            if (!TakesADrag(stick)) {
                state.SkipWithError("the game scene never took a drag");
                break;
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

// The largest stage, arrived at the way play arrives there: the stage before
// it is won and the next one loads in its place. The window opens once the
// stage before is in play (its ball ready, nothing fired) and closes once the
// largest is; the peaks are those inside it: the live heap as counted at every
// allocation, and the resident size (its high-water mark reset at the start).
void BM_LargestStageArrival(benchmark::State& state) {
    const auto [largest, voxels] = LargestStage();
    if (largest <= 0) {
        state.SkipWithError("the largest stage is the first: nothing comes before it");
        return;
    }
    double peakHeap = 0, peakRss = 0, liveAfter = 0;
    for (auto _ : state) {
        const fs::path data = FreshFolder();
        std::ofstream(data / "preferences.json")
            << "{\"Stage\": " << largest - 1 << ", \"MaxStage\": " << largest - 1 << "}";
        CommandLine o = Options(data);
        o.autoplay = true;
        o.serviceSettings.push_back("consent.required=0");
        {
            GameApp app(o);
            if (!app.Start()) {
                state.SkipWithError("the game did not start");
                break;
            }
            bool open = false, arrived = false, ready = false;
            while (!arrived && app.FramesRun() < 200000 && app.Frame()) {
                Managers* managers = Managers::TryInstance();
                if (!managers || !managers->_gameStarted) continue;
                const GameManager& game = Managers::Game();
                const bool fresh = game.CurrentGameStatus == GameStatus::BeforeStart && game.CannonballLoaded;
                const int index = game.GetCurrentStage() - 1;
                if (fresh && !ready && index == largest - 1) {
                    // A fresh attempt at the stage before: the window starts (again) here.
                    malloc_trim(0);
                    bench::HeapPeak::ResetPeak();
                    std::ofstream("/proc/self/clear_refs") << "5";
                    open = true;
                }
                ready = fresh;
                if (open && fresh && index == largest) arrived = true;
            }
            if (!arrived) {
                state.SkipWithError("the bot never arrived at the largest stage from the one before");
                break;
            }
            peakHeap = static_cast<double>(bench::HeapPeak::Peak()) / (1024.0 * 1024.0);
            peakRss = StatusKb("VmHWM:") / 1024.0;
            liveAfter = static_cast<double>(bench::HeapPeak::Live()) / (1024.0 * 1024.0);
            app.Finish();
        }
        fs::remove_all(data);
    }
    state.counters["largest_stage_voxels"] = voxels;
    state.counters["peak_heap_MB"] = peakHeap;
    state.counters["peak_rss_MB"] = peakRss;
    state.counters["heap_at_arrival_MB"] = liveAfter;
}
BENCHMARK(BM_LargestStageArrival)->Unit(benchmark::kMillisecond)->Iterations(1);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A window where nothing moves, at 540x960: the processor time of the whole
// process (every thread, the software rasteriser's too) over ten seconds,
// in cores. Arg 0: the offline alert (budget 0.3 core). Arg 1: the game
// scene with the window in the background (budget 0.05 core). Arg 2: the
// game scene in play, nothing fired, for comparison (it moves: 60 frames a
// second are drawn). SDL's offscreen driver without a display.
void BM_AtRest(benchmark::State& state) {
    LargestStage();  // registers every type
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int mode = static_cast<int>(state.range(0));
    double cores = 0, fps = 0;
    for (auto _ : state) {
        const fs::path data = FreshFolder();
        CommandLine o = Options(data);
        o.headless = false;
        o.windowed = true;
        o.serviceSettings = {"consent.required=0", "ads.enabled=0"};
        if (mode == 0) o.serviceSettings.push_back("net.reachable=0");
        {
            GameApp app(o);
            if (!app.Start()) {
                state.SkipWithError("no window");
                break;
            }
            const auto runFor = [&](double seconds) {
                const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
                while (std::chrono::steady_clock::now() < end && app.Frame()) {
                }
            };
            runFor(4.0);  // start-up, the scene load, the alert's arrival
            if (mode == 1) {
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                SDL_PushEvent(&e);
                runFor(1.0);
                if (!app.Paused()) {
                    state.SkipWithError("the window did not go to the background");
                    break;
                }
            }
            const double cpu = ProcessCpuSeconds();
            const long frames = app.FramesRun();
            const auto wall = std::chrono::steady_clock::now();
            runFor(10.0);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
            cores = (ProcessCpuSeconds() - cpu) / took;
            fps = static_cast<double>(app.FramesRun() - frames) / took;
            app.Finish();
        }
        fs::remove_all(data);
    }
    state.counters["cores"] = cores;
    state.counters["frames_per_s"] = fps;
}
BENCHMARK(BM_AtRest)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);

int CatalogueSize() {
    auto db = engine::Resources::Load<StageDatabase>("Data/StageData");
    return db ? static_cast<int>(db->stages.size()) : 0;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The catalogue index (0-based) of the stage a bot line reports: its
// number counts on past the catalogue's end, so it wraps.
int CatalogueIndexOf(const std::string& line, int lap) {
    int number = 0;
    if (lap <= 0 || std::sscanf(line.c_str(), "stage %d", &number) != 1 || number < 1) return -1;
    return (number - 1) % lap;
}

// Arg 10: the rate over ten stages. Arg 0: memory growth. Pools and caches
// grow to what the largest target needs the first time it is played, so the
// warm-up lasts until every stage of the catalogue has been finished once
// (the bot now and then goes back to a reached stage, so that takes more
// than one lap of lines). Then, for two laps' worth of lines, every attempt
// is sampled once its stage has loaded, its ball is ready and nothing has
// been fired: the resident size after a trim and the live heap, keyed by the
// stage. A stage sampled more than once gives its first and last samples,
// laps apart in the same state, so what differs is what leaks; the growth
// is the median over those stages of the difference per stage between,
// scaled to 100 stages (the median, because an attempt now and then starts
// in another state: after a rescue, or with kept memory not yet handed back).
void BM_AutoplayStages(benchmark::State& state) {
    LargestStage();  // registers every type, so the catalogue can be read
    const int lap = CatalogueSize();
    const bool growth = state.range(0) == 0;
    // The growth run stops itself; this only bounds a bot that never finishes.
    const int stages = growth ? 10 * lap : static_cast<int>(state.range(0));
    struct Sample {
        size_t line = 0;
        long rssKb = 0, heapKb = 0;
    };
    std::vector<double> rssRates, heapRates;  // kB per stage, one per stage sampled twice
    int played = 0;
    double seconds = 0, drawnSeconds = 0;
    int drawnPlayed = 0;
    for (auto _ : state) {
        // The rate case plays the same run twice: headless as the game runs
        // it (no frame drawn), then with every frame drawn to a device that
        // shows nothing, which is what the draw costs.
        for (int drawn = 0; drawn < (growth ? 1 : 2); ++drawn) {
            const fs::path data = FreshFolder();
            CommandLine o = Options(data);
            o.autoplay = true;
            o.stages = stages;
            o.headlessDraw = drawn == 1;
            const auto started = std::chrono::steady_clock::now();
            {
                GameApp app(o);
                if (!app.Start()) {
                    state.SkipWithError("the game did not start");
                    break;
                }
                const size_t slots = static_cast<size_t>(std::max(lap, 0));
                std::vector<bool> finished(slots, false);
                int unfinished = lap;
                std::vector<Sample> first(slots), last(slots);
                std::vector<bool> sampled(slots, false);
                size_t seen = 0, warmedAt = 0;
                bool warm = false, done = false;
                size_t sampledLines = 0;  // lines when the last sample was taken
                bool loaded = false;      // the stage in play has been sampled
                while (!done && app.Frame()) {
                    const auto* bot = app.Bot();
                    const size_t lines = bot ? bot->Lines().size() : 0;
                    for (; growth && seen < lines; ++seen) {
                        const int index = CatalogueIndexOf(bot->Lines()[seen], lap);
                        if (warm || index < 0) continue;
                        if (!finished[static_cast<size_t>(index)]) {
                            finished[static_cast<size_t>(index)] = true;
                            --unfinished;
                        }
                        if (unfinished == 0) {
                            warm = true;
                            warmedAt = seen + 1;
                        }
                    }
                    if (lines != sampledLines) loaded = false;
                    Managers* managers = Managers::TryInstance();
                    if (growth && warm && !loaded && managers) {
                        const GameManager& game = Managers::Game();
                        // A fresh attempt, its ball loaded and nothing fired yet.
                        if (game.CurrentGameStatus == GameStatus::BeforeStart && game.CannonballLoaded) {
                            loaded = true;
                            sampledLines = lines;
                            const size_t k = static_cast<size_t>((game.GetCurrentStage() - 1) % lap);
                            const Sample now{lines, TrimmedRssKb(), LiveHeapKb()};
                            if (!sampled[k]) first[k] = now;
                            sampled[k] = true;
                            last[k] = now;
                            done = lines - warmedAt >= 2 * slots;
                        }
                    }
                }
                for (size_t k = 0; k < slots; ++k) {
                    if (!sampled[k] || last[k].line == first[k].line) continue;
                    const double lines = static_cast<double>(last[k].line - first[k].line);
                    rssRates.push_back(static_cast<double>(last[k].rssKb - first[k].rssKb) / lines);
                    heapRates.push_back(static_cast<double>(last[k].heapKb - first[k].heapKb) / lines);
                }
                const int lines = app.Bot() ? static_cast<int>(app.Bot()->Lines().size()) : 0;
                app.Finish();
                const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                (drawn ? drawnPlayed : played) += lines;
                (drawn ? drawnSeconds : seconds) += took;
            }
            fs::remove_all(data);
        }
    }
    state.counters["stages"] = played;
    state.counters["stages_per_s"] = seconds > 0 ? played / seconds : 0;
    if (!growth && drawnSeconds > 0 && seconds > 0 && drawnPlayed > 0) {
        const double drawnRate = drawnPlayed / drawnSeconds;
        state.counters["stages_per_s_drawn"] = drawnRate;
        state.counters["draw_speedup"] = (played / seconds) / drawnRate;
    }
    if (growth) {
        if (rssRates.empty()) {
            state.SkipWithError("the bot did not finish every stage and come back round");
            return;
        }
        state.counters["stage_pairs"] = static_cast<double>(rssRates.size());
        state.counters["growth_kB_per_100_stages"] = Median(rssRates) * 100.0;
        state.counters["heap_growth_kB_per_100_stages"] = Median(heapRates) * 100.0;
    }
}
BENCHMARK(BM_AutoplayStages)->Arg(10)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
