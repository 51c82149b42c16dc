// A real stage target, the real ball template, the aiming control and
// physics: a drag released where the mapping sends the ball into a voxel of
// its colour breaks that colour, and only that colour.
#include "CannonFixture.h"
#include "support/ShotPath.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/ObjectTemplate.h"
#include "game/cannon/Cannon.h"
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

struct Contact {
    bool touched = false;
    Ref<Voxel> voxel;
};

// Tells the test what the ball it rides on touched first (the ball goes, the record stays).
class FirstContact final : public Component {
public:
    static constexpr const char* kTypeName = "FirstContact";
    Contact* sink = nullptr;
    void OnTriggerBegin(Collider& other) override {
        if (!sink || sink->touched) return;
        sink->touched = true;
        sink->voxel = other.Owner().GetComponent<Voxel>();
    }
};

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
    // Whether a ball fired from the barrel with `force` meets a voxel on its way.
    bool PathMeetsAVoxel(const Vec3& force) { return ::test::PathMeetsAVoxel(Barrel(), force); }
    // A release point in the middle of those whose shots meet the target.
    bool FindShot(Vec2& release) {
        const Vec2Int screen = Canvas::WindowSize();
        std::vector<Vec2> meeting;
        for (float y = 100; y < 1500; y += 10) {
            Vec2 n;
            Joystick::Normalise({540, y}, screen, n);
            if (PathMeetsAVoxel(Joystick::GetDirection(n))) meeting.push_back({540, y});
        }
        if (meeting.empty()) return false;
        release = meeting[meeting.size() / 2];
        return true;
    }
    // A colour that no voxel of the target matches.
    Color NoVoxelsColour() {
        for (Color c : {Color(0, 0, 0), Color(1, 0, 1), Color(0, 1, 1), Color(1, 1, 1)})
            if (CountOf(c) == 0) return c;
        return Color(0.5f, 0, 1);
    }
    // Loads a ball of `colour`, drags to `release` and lets it fly until it is gone.
    void Shoot(const Color& colour, Vec2 release, Contact* contact = nullptr) {
        const auto real = cannon->cannonballOriginal;
        if (contact) {
            // The recorder goes first: the ball removes itself in its own contact hook.
            auto probe = std::make_shared<ObjectTemplate>(*real);
            auto& components = probe->Root().components;
            components.insert(components.begin(), TemplateComponent{&RegisterComponent<FirstContact>(), {}});
            cannon->cannonballOriginal = probe;
        }
        Load(colour);
        cannon->cannonballOriginal = real;
        if (contact) Ball()->GetComponent<FirstContact>()->sink = contact;
        Managers::Game().CannonballLoaded = true;
        Drag(release - Vec2{0, 40}, release);
        for (int i = 0; i < 180 && Ball(); ++i) StepFrame(1.0f / 60.0f);
    }
};

TEST_F(RealShotTest, AReleaseAimedIntoAVoxelBreaksItsColourThroughPhysics) {
    Physics::SetGravity({0, -9.81f, 0});
    auto catalogue = Resources::Load<StageDatabase>("Data/StageData");
    ASSERT_TRUE(catalogue && !catalogue->stages.empty());
    StageDatabase::Stage first = catalogue->GetStage(0);
    first.rotationSpeed = 0;  // standing still, so the same release meets the same voxel twice
    holder->SetEnemyFromStageData(first);
    StepFrame();
    StepFrame();
    AddJoystick();
    const int total = static_cast<int>(Voxels().size());

    Vec2 release;
    ASSERT_TRUE(FindShot(release)) << "some release sends the ball into the target";
    // A ball of no voxel's colour finds the voxel this release meets, and breaks nothing.
    Contact probe;
    Shoot(NoVoxelsColour(), release, &probe);
    ASSERT_EQ(Ball(), nullptr);
    EXPECT_EQ(static_cast<int>(Voxels().size()), total) << "a ball of another colour breaks nothing";
    ASSERT_TRUE(probe.touched && probe.voxel) << "the release meets a voxel first";
    const Color colour = probe.voxel->color;
    const int ofColour = CountOf(colour);
    ASSERT_LT(ofColour, total);

    // The same release with a ball of that voxel's colour.
    GameManager& game = Managers::Game();
    game.CannonballCount = 3;
    game.CannonballDestroyed = false;
    Shoot(colour, release);
    EXPECT_EQ(game.CannonballCount, 2);
    EXPECT_TRUE(game.CannonballDestroyed);
    StepSeconds(3.0f, 1.0f / 60.0f);
    EXPECT_EQ(CountOf(colour), 0) << "every voxel of the ball's colour broke";
    EXPECT_EQ(static_cast<int>(Voxels().size()), total - ofColour) << "and nothing else";
}

}  // namespace
