// The game scene's canvas laid out and drawn with the win screen open (the
// roulette turning, the confetti flying), through a render device that
// draws nothing: the CPU side of one UI frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/store/Stores.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRenderer.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"

using namespace engine;
namespace fs = std::filesystem;

static void BM_UiFrame(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    const char* env = std::getenv("VC_ASSETS_DIR");
    Resources::SetRoot(env ? fs::path(env) : fs::path(VC_SOURCE_ASSETS));
    RegisterStandardLoaders();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterAudioComponents();
    RegisterUiComponents();
    RegisterGameComponents();
    NullAudioDevice audio;
    // audio is a local, so it is taken out of use again before this function returns.
    AudioDevice::SetCurrent(&audio);
    const fs::path data = fs::temp_directory_path() / "vc-bench-ui";
    fs::create_directories(data);
    {
        // Declared first in this block, the engine is destroyed last, after the physics world,
        // scene manager and modules that work with it.
        Engine engine;
        PhysicsWorld physics(engine);
        ConfigureGamePhysics();
        SceneManager scenes(engine);
        // A folder of its own under the temp directory keeps the benchmark off the player's saved
        // data.
        Stores stores(data);
        engine.AddModule(stores);
        UiEvents events({1080, 1920});
        engine.AddModule(events);
        Managers::Instance();
        engine.RunFrame(1.0f / 60);
        auto op = scenes.LoadScene("Game");
        // Loading goes on across frames, so frames are run until it is done, at most 500 (about 8
        // seconds of game time).
        for (int i = 0; i < 500 && !op->IsDone(); ++i) engine.RunFrame(1.0f / 60);
        if (!op->IsDone() || op->Failed()) {
            // No return here: the tear-down below has to run in this case too.
            state.SkipWithError("the Game scene did not load");
        } else {
            GameManager& game = Managers::Game();
            game.OnGameSceneLoaded();
            engine.RunFrame(1.0f / 60);  // the scene's first frame: the screens subscribe
            game.GameStart();
            game.Score = 1234;
            game.Win();
            // Everything shown, the confetti in full flight.
            for (int i = 0; i < 190; ++i) engine.RunFrame(1.0f / 60);
            NullRenderDevice device;
            UiRenderer renderer;
            // The engine does not advance in this loop, so each iteration draws the same moment
            // and the counters hold for all of them.
            for (auto _ : state) {
                device.BeginFrame({});
                renderer.Draw(device, 1080, 1920);
                device.EndFrame();
            }
            state.counters["quads"] = renderer.LastQuadCount();
            SceneObject* win = engine.Find("Canvas/Win");
            // Shows whether the win screen really was up; a 0 means another picture was timed.
            state.counters["winShown"] = win && win->ActiveInHierarchy() ? 1 : 0;
            SceneObject* confetti = engine.Find("ConfettiCanvas/Confetti");
            auto* ps = confetti ? confetti->GetComponent<ParticleSystem>() : nullptr;
            // -1 stands for no particle system found, to tell it from 0 for one with no live
            // particles.
            state.counters["confetti"] = ps ? ps->ParticleCount() : -1;
        }
        Services::Reset();
        engine.Clear();
        // The modules are locals and go before the engine does, so they are unregistered while
        // they still exist.
        engine.RemoveModule(events);
        engine.RemoveModule(stores);
    }
    AudioDevice::SetCurrent(nullptr);
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
