// Physics costs the game's budgets are about: a spinning target of kinematic
// voxels, the debris of a break-up, the aiming preview's ray casts and the
// creation of a wave's debris. Each "Step" iteration is one engine frame of
// one physics step. The PerBody cases are the same scenes with one Bullet
// body per voxel and default collision filtering, for comparison in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr float kVoxelSize = 0.15f;
constexpr int kDebrisLayer = 12;
// A piece flies 0.75 s and a bit; the burst is then released again.
constexpr int kDebrisLifeSteps = 40;

class Spinner : public Component {
public:
    static constexpr const char* kTypeName = "BenchSpinner";
    void OnPhysicsStep() override { Owner().Rotate(Vec3::Up(), 30.0f * Engine::Get().DeltaTime()); }
};

struct Voxel {
    SceneObject* object;
    int colour;     // which of six regions of the shell
    float spread;   // how far from its region's centre
};

// A target as the game builds one: a spinning holder, the target below it,
// and `count` voxels on a spherical shell, each a kinematic body with a box.
class TargetScene {
public:
    TargetScene(int count, KinematicGrouping grouping, bool debrisIgnoresDebris) {
        Log::SetStderrLevel(LogLevel::Error);
        engine.Settings().physicsStep = kStep;
        engine.Settings().maxStepsPerFrame = 1;
        world = std::make_unique<PhysicsWorld>(engine, PhysicsSettings{.grouping = grouping});
        Layers::Define(kDebrisLayer, "Debris");
        if (debrisIgnoresDebris) world->SetLayersCollide(kDebrisLayer, kDebrisLayer, false);

        SceneObject& holder = engine.CreateObject("EnemyBase");
        holder.AddComponent<Spinner>();
        SceneObject& target = engine.CreateObject("Target", &holder);
        const float radius = std::sqrt(float(count) / (4.0f * 3.14159265f));
        const int r = int(radius) + 2;
        struct Cell {
            Vec3 at;
            float off;
        };
        std::vector<Cell> cells;
        for (int x = -r; x <= r; ++x)
            for (int y = -r; y <= r; ++y)
                for (int z = -r; z <= r; ++z) {
                    const Vec3 p{float(x), float(y), float(z)};
                    const float off = std::fabs(p.Magnitude() - radius);
                    if (off < 1.5f) cells.push_back({p, off});
                }
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.off < b.off; });
        cells.resize(std::min(cells.size(), size_t(count)));

        const Vec3 centres[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const Cell& c : cells) {
            SceneObject& v = engine.CreateObject("Voxel", &target);
            v.SetLocalPosition(c.at * kVoxelSize);
            v.SetLocalScale({kVoxelSize, kVoxelSize, kVoxelSize});
            v.AddComponent<BoxCollider>();
            v.AddComponent<RigidBody>().SetKinematic(true);
            const Vec3 dir = c.at.Normalized();
            int best = 0;
            for (int i = 1; i < 6; ++i)
                if (Dot(dir, centres[i]) > Dot(dir, centres[best])) best = i;
            voxels.push_back({&v, best, 1.0f - Dot(dir, centres[best])});
        }
        // A break-up takes one colour's voxels, in waves outward from the hit.
        std::stable_sort(voxels.begin(), voxels.end(), [](const Voxel& a, const Voxel& b) {
            return a.colour != b.colour ? a.colour < b.colour : a.spread < b.spread;
        });
        Frames(5);
    }
    ~TargetScene() { world.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kStep);
    }

    // The first `count` voxels break: each loses its collider and releases a
    // piece of 0.8 its size, pushed away from the world origin.
    void BreakUp(int count) {
        for (int i = 0; i < count && i < int(voxels.size()); ++i) {
            SceneObject& v = *voxels[size_t(i)].object;
            engine.Destroy(*v.GetComponent<BoxCollider>());
            SceneObject& piece = engine.CreateObject("Cube_cell");
            piece.SetLayer(kDebrisLayer);
            piece.SetPosition(v.Position());
            piece.SetRotation(v.Rotation());
            piece.SetLocalScale(v.LossyScale() * 0.8f);
            pieces.push_back({&piece, &v});
        }
        for (Piece& p : pieces) {
            p.object->AddComponent<BoxCollider>();
            p.body = &p.object->AddComponent<RigidBody>();
            p.body->AddImpulse(Push(p.object->Position()));
        }
        engine.RunFrame(0);
        world->SyncTransforms();
    }

    // The same burst again, from where the (turning) voxels are now.
    void Rewind() {
        for (Piece& p : pieces) {
            p.object->SetPosition(p.voxel->Position());
            p.object->SetRotation(p.voxel->Rotation());
            p.body->SetVelocity(Push(p.voxel->Position()));
            p.body->SetAngularVelocity({});
        }
        world->SyncTransforms();
    }

    static Vec3 Push(const Vec3& p) { return {p.x * 3.0f, p.y * 3.0f * 0.3f, p.z * 3.0f}; }

    struct Piece {
        SceneObject* object;
        SceneObject* voxel;  // whose collider it replaced
        RigidBody* body = nullptr;
    };

    Engine engine;
    std::unique_ptr<PhysicsWorld> world;
    std::vector<Voxel> voxels;
    std::vector<Piece> pieces;
};

void StepSpinning(benchmark::State& state, KinematicGrouping grouping) {
    TargetScene scene(int(state.range(0)), grouping, true);
    for (auto _ : state) scene.engine.RunFrame(kStep);
    state.counters["bodies"] = scene.world->Counts().solverBodies;
}

void BM_StepSpinningVoxels(benchmark::State& state) { StepSpinning(state, KinematicGrouping::ByParent); }
void BM_StepSpinningVoxelsPerBody(benchmark::State& state) { StepSpinning(state, KinematicGrouping::PerCollider); }

void StepWithDebris(benchmark::State& state, KinematicGrouping grouping, bool debrisIgnoresDebris) {
    TargetScene scene(10000, grouping, debrisIgnoresDebris);
    scene.BreakUp(int(state.range(0)));
    int age = 0;
    for (auto _ : state) {
        if (age == kDebrisLifeSteps) {
            state.PauseTiming();
            scene.Rewind();
            age = 0;
            state.ResumeTiming();
        }
        scene.engine.RunFrame(kStep);
        ++age;
    }
    state.counters["bodies"] = scene.world->Counts().solverBodies;
}

void BM_StepWithDebris(benchmark::State& state) { StepWithDebris(state, KinematicGrouping::ByParent, true); }
void BM_StepWithDebrisPerBody(benchmark::State& state) {
    StepWithDebris(state, KinematicGrouping::PerCollider, false);
}

// The aiming preview: five samples of the flight, a ray between each and the
// next, the later ones crossing the target.
void BM_PreviewRaycasts(benchmark::State& state) {
    TargetScene scene(int(state.range(0)), KinematicGrouping::ByParent, true);
    const Vec3 start{0.3f, -2.0f, -9.0f};
    const Vec3 aim{0.4f, 8.0f, 12.75f};
    const Vec3 g = Physics::Gravity();
    int hits = 0;
    for (auto _ : state) {
        Vec3 prev = start;
        for (int i = 0; i < 5; ++i) {
            const float t = float(i) * 0.2f;
            const Vec3 p = start + aim * t + g * (0.5f * t * t);
            RaycastHit hit;
            hits += Physics::Raycast(prev, p - prev, hit, (p - prev).Magnitude()) ? 1 : 0;
            prev = p;
        }
    }
    state.counters["hits/preview"] = benchmark::Counter(double(hits) / double(state.iterations()));
}

// A wave's debris: colliders and bodies for 3,000 pieces that already stand
// where their voxels were, until Bullet holds them.
void BM_AddDebrisBodies(benchmark::State& state) {
    TargetScene scene(10000, KinematicGrouping::ByParent, true);
    const int count = int(state.range(0));
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < count; ++i) {
        SceneObject& v = *scene.voxels[size_t(i)].object;
        scene.engine.Destroy(*v.GetComponent<BoxCollider>());  // broken: its pieces take its place
        SceneObject& piece = scene.engine.CreateObject("Cube_cell");
        piece.SetLayer(kDebrisLayer);
        piece.SetPosition(v.Position());
        piece.SetLocalScale(v.LossyScale() * 0.8f);
        pieces.push_back(&piece);
    }
    scene.engine.RunFrame(0);
    double firstSteps = 0;
    for (auto _ : state) {
        for (SceneObject* piece : pieces) {
            piece->AddComponent<BoxCollider>();
            piece->AddComponent<RigidBody>().AddImpulse(TargetScene::Push(piece->Position()));
        }
        scene.world->ApplyPendingChanges();
        state.PauseTiming();
        // The step after, where the new pieces meet the world for the first time.
        const auto start = std::chrono::steady_clock::now();
        scene.engine.RunFrame(kStep);
        firstSteps += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        for (SceneObject* piece : pieces) {
            scene.engine.Destroy(*piece->GetComponent<RigidBody>());
            scene.engine.Destroy(*piece->GetComponent<BoxCollider>());
        }
        scene.engine.RunFrame(0);
        scene.world->SyncTransforms();
        state.ResumeTiming();
    }
    state.counters["firstStep_ms"] = firstSteps / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_StepSpinningVoxels)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepSpinningVoxelsPerBody)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepWithDebris)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepWithDebrisPerBody)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewRaycasts)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddDebrisBodies)->Arg(3000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
