// A real stage target, the real ball template, the aiming control and
// physics: a drag released where the mapping sends the ball into a voxel of
// its colour breaks that colour, and only that colour.
#include "CannonFixture.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "game/ui/Joystick.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/core/Utils.h"
#include "game/data/StageDatabase.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/Voxel.h"

using namespace engine;

namespace {

class RealShotTest : public CannonFixture {
protected:
    std::vector<Voxel*> Voxels() {
        std::vector<Voxel*> out;
        SceneObject* target = holder->enemyInstance.Get();
        for (int i = 0; target && i < target->ChildCount(); ++i)
            if (auto* v = target->Child(i).GetComponent<Voxel>()) out.push_back(v);
        return out;
    }
    int CountOf(const Color& c) {
        int n = 0;
        for (Voxel* v : Voxels()) n += Core::Utils::IsSameColor(v->color, c) ? 1 : 0;
        return n;
    }
    bool InsidePatch(const Voxel& v) {
        for (Voxel* o : Voxels())
            if ((o->Owner().Position() - v.Owner().Position()).Magnitude() < 0.9f &&
                !Core::Utils::IsSameColor(o->color, v.color))
                return false;
        return true;
    }
    // The first voxel on the path of a ball fired from the barrel with `force`.
    Voxel* FirstVoxelOnPath(const Vec3& force) {
        const Vec3 start = Barrel();
        Vec3 prev = start;
        for (float t = 0.01f; t < 1.5f; t += 0.01f) {
            const Vec3 p = start + force * t + Physics::Gravity() * (0.5f * t * t);
            RaycastHit hit;
            if (Physics::Raycast(prev, p - prev, hit, (p - prev).Magnitude()))
                return hit.collider->Owner().GetComponent<Voxel>();
            prev = p;
        }
        return nullptr;
    }
    // A release point whose shot meets, first, a voxel inside a patch of one
    // colour (so the ball's width cannot touch another colour first).
    bool FindShot(Vec2& release, Voxel*& aim) {
        const Vec2Int screen = Canvas::WindowSize();
        for (float y = 150; y < 1100; y += 15)
            for (float x = 540; x > 200; x -= 15) {
                Vec2 n;
                Joystick::Normalise({x, y}, screen, n);
                Voxel* v = FirstVoxelOnPath(Joystick::GetDirection(n));
                if (v && InsidePatch(*v)) {
                    release = {x, y};
                    aim = v;
                    return true;
                }
            }
        return false;
    }
};

TEST_F(RealShotTest, AReleaseAimedIntoAVoxelBreaksItsColourThroughPhysics) {
    Physics::SetGravity({0, -9.81f, 0});
    auto catalogue = Resources::Load<StageDatabase>("Data/StageData");
    ASSERT_TRUE(catalogue && !catalogue->stages.empty());
    StageDatabase::Stage first = catalogue->GetStage(0);
    first.rotationSpeed = 0;  // standing still, so the aim is exact
    holder->SetEnemyFromStageData(first);
    StepFrame();
    StepFrame();
    AddJoystick();

    Vec2 release;
    Voxel* aim = nullptr;
    ASSERT_TRUE(FindShot(release, aim)) << "the stage has a patch of one colour facing the cannon";
    const Color colour = aim->color;
    const int total = static_cast<int>(Voxels().size());
    const int ofColour = CountOf(colour);
    ASSERT_LT(ofColour, total);

    Load(colour);
    GameManager& game = Managers::Game();
    game.CannonballLoaded = true;
    game.CannonballCount = 3;
    Drag(release - Vec2{0, 40}, release);
    EXPECT_EQ(game.CannonballCount, 2);
    StepSeconds(3.0f, 1.0f / 60.0f);

    EXPECT_TRUE(game.CannonballDestroyed);
    EXPECT_EQ(CountOf(colour), 0) << "every voxel of the ball's colour broke";
    EXPECT_EQ(static_cast<int>(Voxels().size()), total - ofColour) << "and nothing else";
}

}  // namespace
