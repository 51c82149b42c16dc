// Section building, hit resolution and a whole break-up on large targets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameComponents.h"
#include "game/core/Managers.h"
#include "game/enemy/CubePiece.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/EnemyData.h"
#include "game/core/Utils.h"
#include "game/enemy/Voxel.h"

using namespace engine;

namespace {

// Six different colours, one per slab, so a hit that takes all voxels of one colour has a known
// share of the block to find. Target() picks the entry from the voxel's x.
const Color kPalette[6] = {{0.9f, 0.1f, 0.1f}, {0.1f, 0.8f, 0.2f}, {0.1f, 0.2f, 0.9f},
                           {0.95f, 0.85f, 0.1f}, {0.6f, 0.2f, 0.8f}, {0.1f, 0.8f, 0.9f}};

// A solid block of `n` voxels, coloured in six slabs along x, as a target
// holder would place it (pieces already thinned to one per voxel).
struct World {
    Engine engine;
    PhysicsWorld physics{engine};
    // One mesh shared by every renderer that Place() adds, so a large target does not carry a copy
    // per voxel.
    std::shared_ptr<Mesh> cube = std::make_shared<Mesh>(Mesh::Cube());
    EnemyBase* holder = nullptr;
    NullAudioDevice audio;

    World() {
        Log::SetStderrEnabled(false);
        RegisterGameComponents();
        ConfigureGamePhysics();
        AudioDevice::SetCurrent(&audio);
        SceneObject& h = engine.CreateObject("EnemyBase");
        holder = &h.AddComponent<EnemyBase>();
        Managers::Instance();
        engine.RunFrame(1.0f / 60.0f);
    }
    ~World() {
        // The body runs before any member is destroyed. `audio` goes before `engine`, so the
        // objects are cleared and the device detached first.
        engine.Clear();
        AudioDevice::SetCurrent(nullptr);
    }

    // Builds the block as a template: one shared voxel template, and n child nodes that refer to
    // it and override only colour and index.
    std::shared_ptr<ObjectTemplate> Target(int n, bool withPieces) {
        auto voxel = std::make_shared<ObjectTemplate>();
        voxel->Root().name = "Voxel";
        voxel->Root().layer = Layers::NameToLayer("Enemy");
        // The call returns the type's description, which a template's component entry points to.
        voxel->Root().components.push_back({&RegisterComponent<BoxCollider>(), {}});
        voxel->Root().components.push_back({&RegisterComponent<Voxel>(), {}});
        // The pieces matter only to the break-up benchmark; the others pass false and get bare
        // voxels.
        if (withPieces) {
            TemplateNode piece;
            piece.name = "Cube_cell.002";
            piece.layer = Layers::NameToLayer("Debris");
            piece.scale = {0.5f, 0.5f, 0.5f};
            piece.components.push_back({&RegisterComponent<CubePiece>(), {}});
            voxel->Root().children.push_back(piece);
        }
        const ComponentType& vt = RegisterComponent<Voxel>();
        auto target = std::make_shared<ObjectTemplate>();
        target->Root().name = "Target";
        target->Root().components.push_back({&RegisterComponent<Enemy>(), {}});
        target->Root().components.push_back({&RegisterComponent<EnemyData>(), {}});
        // The smallest cube edge that holds n voxels. For n = 10000 it is 22, with room for 10648,
        // so the block ends in a partly filled layer at z = 20.
        const int side = static_cast<int>(std::ceil(std::cbrt(double(n))));
        for (int i = 0; i < n; ++i) {
            // x runs fastest, then y, then z. With side 22, i = 5000 gives (6, 7, 10).
            const Vec3Int idx{i % side, (i / side) % side, i / (side * side)};
            TemplateNode copy;
            copy.base = voxel;
            copy.layer = voxel->Root().layer;
            // Shifts the block by half its edge so it surrounds the holder's origin: with side 22
            // the coordinates run from -11 to 10.
            copy.position = Vec3{float(idx.x), float(idx.y), float(idx.z)} - Vec3{side * 0.5f, side * 0.5f, side * 0.5f};
            // x is below side, so the integer division stays within 0 to 5. With side 22, x = 6
            // gives 36 / 22 = 1, and the slabs are 3 or 4 voxels wide.
            copy.overrides.push_back({"", &vt, vt.FindField("color"), FieldValue(kPalette[idx.x * 6 / side])});
            // The same grid cell that the hit benchmarks later hand to OnHit().
            copy.overrides.push_back({"", &vt, vt.FindField("index"), FieldValue(idx)});
            target->Root().children.push_back(copy);
        }
        return target;
    }

    // Puts a new target on the holder and returns it. The reference is good only until the
    // holder's DestroyEnemy(), so callers that destroy the target must call this again.
    SceneObject& Place(int n, bool withPieces) {
        StageDatabase::Stage stage;
        stage.enemy = Target(n, withPieces);
        stage.enemyScale = 0.2f;
        stage.rotationSpeed = 20;
        holder->SetEnemyFromStageData(stage);
        SceneObject& t = *holder->enemyInstance;
        for (int i = 0; i < t.ChildCount(); ++i) {
            SceneObject& v = t.Child(i);
            // The template has no renderers, so they are added to the placed voxels and their
            // pieces here.
            v.AddComponent<MeshRenderer>().mesh = cube;
            for (int p = 0; p < v.ChildCount(); ++p) v.Child(p).AddComponent<MeshRenderer>().mesh = cube;
        }
        // Two frames pass before the target is handed back, so their cost falls outside the
        // callers' timing.
        engine.RunFrame(1.0f / 60.0f);
        engine.RunFrame(1.0f / 60.0f);
        return t;
    }
};

// Empties the section list so that the next InitWithLayout() builds from nothing instead of
// starting with the previous result.
void ResetSections(SceneObject& target) {
    EnemyData& d = *target.GetComponent<EnemyData>();
    d.Sections.clear();
}

void BuildSections(benchmark::State& state, VoxelHashTable::Layout layout) {
    World w;
    // Placed once; the iterations rebuild the sections of this same target.
    SceneObject& t = w.Place(static_cast<int>(state.range(0)), false);
    EnemyData& d = *t.GetComponent<EnemyData>();
    for (auto _ : state) {
        state.PauseTiming();
        ResetSections(t);
        state.ResumeTiming();
        d.InitWithLayout(layout);
        benchmark::DoNotOptimize(d.Sections.data());
    }
    state.counters["sections"] = static_cast<double>(d.Sections.size());
}

void BM_BuildSections(benchmark::State& state) { BuildSections(state, VoxelHashTable::Layout::Automatic); }
BENCHMARK(BM_BuildSections)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same work with the table layout forced to the standard map. Size 10000 is run by both cases,
// so the two compare there.
void BM_BuildSectionsUnorderedMap(benchmark::State& state) {
    BuildSections(state, VoxelHashTable::Layout::StdUnorderedMap);
}
BENCHMARK(BM_BuildSectionsUnorderedMap)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_HitAllSameColor(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    int victims = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A hit changes the target, so every iteration needs a new one, placed with the clock
        // paused.
        SceneObject& t = w.Place(n, false);
        // For n = 10000 this is voxel 5000 at x = 6, in the second slab. That slab spans x 4 to 7
        // and holds 1820 voxels.
        Voxel* hit = t.Child(n / 2).GetComponent<Voxel>();
        Enemy& enemy = *t.GetComponent<Enemy>();
        state.ResumeTiming();
        // Only this call is timed; no frame runs before the clock is paused again.
        enemy.OnHit(hit->index, DestroyType::AllSameColor);
        state.PauseTiming();
        // Reset per iteration, so the counter tells the victims of one hit and not a sum. The
        // count has to come before DestroyEnemy(), as `hit` and `enemy` belong to the target.
        victims = 0;
        for (const auto& s : enemy.data->Sections)
            if (Core::Utils::IsSameColor(s.SectionColor, hit->color)) victims += static_cast<int>(s.Voxels.size());
        w.holder->DestroyEnemy();
        w.engine.RunFrame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["victims"] = victims;
}
BENCHMARK(BM_HitAllSameColor)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BreakUpFrames(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    double longest = 0, total = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SceneObject& t = w.Place(n, true);
        Enemy& enemy = *t.GetComponent<Enemy>();
        Voxel* hit = t.Child(n / 2).GetComponent<Voxel>();
        state.ResumeTiming();
        using Clock = std::chrono::steady_clock;
        // Taken before the hit, so the first sample holds OnHit() plus the first frame.
        auto start = Clock::now();
        enemy.OnHit(hit->index, DestroyType::AllSameColor);
        // The waves, then the debris flying and shrinking away.
        for (int f = 0; f < 150; ++f) {
            // 150 frames of 1/60 s make 2.5 s of game time.
            w.engine.RunFrame(1.0f / 60.0f);
            const auto end = Clock::now();
            const double ms = std::chrono::duration<double, std::milli>(end - start).count();
            longest = std::max(longest, ms);
            total += ms;
            ++frames;
            // Each sample starts where the last one ended, so no time between frames is lost.
            start = end;
        }
        state.PauseTiming();
        w.holder->DestroyEnemy();
        w.engine.RunFrame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    // The worst sample over all iterations, while the mean divides by every frame run: two
    // iterations give 300.
    state.counters["longest_frame_ms"] = longest;
    state.counters["mean_frame_ms"] = frames ? total / frames : 0;
}
BENCHMARK(BM_BreakUpFrames)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
