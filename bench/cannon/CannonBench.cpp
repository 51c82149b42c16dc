// The aiming preview: one redraw (five ray casts and point updates) against
// the largest target of the stage catalogue, as a drag movement costs it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/cannon/Cannon.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"
#include "game/enemy/EnemyBase.h"
#include "game/ui/Joystick.h"

using namespace engine;

namespace {

// Members are built in the order they are declared, so the engine exists before the physics world
// that takes it, and are destroyed in reverse, the audio device before both.
struct AimWorld {
    Engine engine;
    PhysicsWorld physics{engine};
    NullAudioDevice audio;
    Joystick* joystick = nullptr;
    LineRenderer* line = nullptr;
    size_t voxels = 0;

    AimWorld() {
        Log::SetStderrEnabled(false);
        RegisterStandardLoaders();
        RegisterRenderComponents();
        RegisterPhysicsComponents();
        RegisterUiComponents();
        RegisterGameComponents();
        ConfigureGamePhysics();
        AudioDevice::SetCurrent(&audio);
        Managers::Instance();

        SceneObject& holderObject = engine.CreateObject("EnemyBase");
        holderObject.SetPosition({0, 4.2f, 9.0f});
        EnemyBase& holder = holderObject.AddComponent<EnemyBase>();
        if (auto catalogue = Resources::Load<StageDatabase>("Data/StageData")) {
            // Finds the stage whose template holds the most objects; on a tie the earlier one
            // stays. The pointer refers into the catalogue's own list, so it is used while
            // `catalogue` is still in scope. A stage whose target does not load is passed over.
            const StageDatabase::Stage* largest = nullptr;
            size_t most = 0;
            for (const auto& s : catalogue->stages)
                if (const auto t = s.LoadEnemy(); t && t->ObjectCount() > most) {
                    most = t->ObjectCount();
                    largest = &s;
                }
            if (largest) holder.SetEnemyFromStageData(*largest);
        }
        if (SceneObject* t = holder.enemyInstance.Get()) voxels = static_cast<size_t>(t->ChildCount());

        if (auto cannonTemplate = Resources::Load<ObjectTemplate>("Templates/Cannon"))
            Managers::Game().Cannon = cannonTemplate->Instantiate().GetComponent<Cannon>();
        SceneObject& aim = engine.CreateObject("Joystick");
        // DrawAim's result is read back from this line, which sits on the same object as the
        // joystick.
        line = &aim.AddComponent<LineRenderer>();
        joystick = &aim.AddComponent<Joystick>();
        // Three frames run before anything is timed, so first-frame work stays out of the
        // measurement.
        for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);
    }
    // The objects are cleared while the audio device is still current, and the device is unset
    // before the member it points to is destroyed.
    ~AimWorld() {
        engine.Clear();
        AudioDevice::SetCurrent(nullptr);
    }
};

// The world is built outside the timed loop, so loading the catalogue and the target does not
// count. The library may call this function several times while it settles on an iteration count,
// and each call builds a new world.
void BM_AimPreview(benchmark::State& state) {
    AimWorld w;
    // A sweep of aims across the lower part of the screen, most of them into the target.
    std::vector<Vec3> aims;
    // On a 1080 by 1920 screen x runs from 300 to 772.5, while y climbs from 480 to 525 and starts
    // again every 16 aims.
    for (int i = 0; i < 64; ++i) {
        Vec2 n;
        Joystick::Normalise({300.0f + 7.5f * float(i), 480.0f + 3.0f * float(i % 16)}, {1080, 1920}, n);
        aims.push_back(Joystick::GetDirection(n));
    }
    size_t k = 0;
    int hits = 0;
    for (auto _ : state) {
        w.joystick->DrawAim(aims[k++ % aims.size()]);
        // A line with fewer points than the full preview counts as stopped early.
        hits += w.line->PositionCount() < Joystick::kPreviewPoints ? 1 : 0;
        benchmark::DoNotOptimize(w.line->Positions().data());
    }
    state.counters["voxels"] = static_cast<double>(w.voxels);
    // A share of the iterations, not a total: 48 short lines in 64 redraws give 0.75. The lower
    // bound of 1 keeps the division from being by zero.
    state.counters["stoppedEarly"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(1, state.iterations())));
}
BENCHMARK(BM_AimPreview)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
