/*
 * Checks what the holder does with a target as a whole: loading and replacing it, spinning it,
 * picking colours from it, playing its sounds and telling when it is gone. Many tests spawn
 * several targets on the same holder, so they also show that nothing carries over from one to the
 * next. Some call SetEnemyFromStageData directly instead of SpawnTarget, because they look at the
 * state before any frame has run or must not run the frames that SpawnTarget adds.
 */
#include "TargetFixture.h"
#include <algorithm>

#include "engine/core/EngineModule.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/Voxel.h"

using engine::Vec3Int;

class TargetHolderTest : public TargetFixture {
protected:
    std::vector<VoxelSpec> Block(int count, engine::Color color = kRed) {
        std::vector<VoxelSpec> v;
        // Fills x first, then y, then z, ten to a side: i = 123 lands at {3, 2, 1}. No index
        // repeats, and counts up to 10 give a plain row along x.
        for (int i = 0; i < count; ++i) v.push_back({{i % 10, (i / 10) % 10, i / 100}, color});
        return v;
    }
    std::vector<std::string> PieceNames(const engine::SceneObject& voxel) {
        std::vector<std::string> names;
        for (int i = 0; i < voxel.ChildCount(); ++i) names.push_back(voxel.Child(i).Name());
        return names;
    }
};

// The limit lies between 500 and 501 voxels: up to 500 each voxel keeps three pieces, above that
// one.
TEST_F(TargetHolderTest, LargeTargetsLoseTwoMorePieces) {
    struct Row {
        int voxels;
        std::vector<std::string> pieces;
    } rows[] = {
        {500, {"Cube_cell", "Cube_cell.002", "Cube_cell.004"}},
        {501, {"Cube_cell.002"}},
    };
    for (const Row& r : rows) {
        engine::SceneObject& t = SpawnTarget(Block(r.voxels));
        EXPECT_EQ(PieceNames(t.Child(0)), r.pieces) << r.voxels << " voxels";
        // The last voxel is checked as well as the first, so the trimming must have reached the
        // end of the target.
        EXPECT_EQ(PieceNames(t.Child(r.voxels - 1)), r.pieces) << r.voxels << " voxels";
    }
}

TEST_F(TargetHolderTest, SoundsFollowTheBreakUpSize) {
    struct Row {
        int voxels;
        const char* second;
    } rows[] = {{4, "short"}, {5, "long"}};
    for (const Row& r : rows) {
        SpawnTarget(Block(r.voxels));
        audio->ClearRecord();
        Hit({0, 0, 0}, DestroyType::AllSameColor);
        ASSERT_EQ(PlayedClips(), (std::vector<std::string>{"hit"}));
        // Sampling at 0.14 s and again at 0.16 s brackets the delay of 0.15 s without depending on
        // the exact frame.
        StepSeconds(0.14f);
        EXPECT_EQ(PlayedClips().size(), 1u) << "not before 0.15 s";
        StepSeconds(0.02f);
        EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"hit", r.second}));
        // Lets this row's break-up run out before the next target is spawned.
        StepSeconds(0.3f);
    }
}

TEST_F(TargetHolderTest, SoundOffMeansNoSoundAtAllEvenIfSwitchedOnMeanwhile) {
    SpawnTarget(Block(5));
    Managers::Game().ToggleSound();
    Hit({0, 0, 0}, DestroyType::AllSameColor);
    // Sound is back on before the delayed clip would be due, so silence shows that the choice was
    // made at the hit. It also puts the setting back as it was.
    Managers::Game().ToggleSound();
    StepSeconds(0.5f);
    EXPECT_TRUE(PlayedClips().empty());
}

TEST_F(TargetHolderTest, SpinFollowsTheStageSpeed) {
    struct Row {
        float speed;
        float expectedDegrees;
    } rows[] = {{0, 0}, {45, 45}, {-30, -30}};
    for (const Row& r : rows) {
        SpawnTarget(Block(2), r.speed);
        // The holder turns and carries the target with it, so the heading is read from the holder.
        // It is sampled after spawning, because the spawn frames already turn it a little.
        const engine::Vec3 before = holder->Owner().Rotation() * engine::Vec3::Forward();
        StepSeconds(1.0f, 0.02f);
        const engine::Vec3 after = holder->Owner().Rotation() * engine::Vec3::Forward();
        // The heading is the angle of the forward vector in the xz plane. Turns of at most 45
        // degrees from near zero stay clear of the jump at 180, so a plain difference is enough.
        const float turned = std::atan2(after.x, after.z) - std::atan2(before.x, before.z);
        EXPECT_NEAR(turned * 180.0f / 3.14159265f, r.expectedDegrees, 1.0f) << r.speed;
    }
}

TEST_F(TargetHolderTest, ColourDrawsFromTheNewTargetInTheSameFrame) {
    SpawnTarget(Block(3, kGreen));
    stage.enemy = TargetTemplate(Block(3, kBlue));
    holder->SetEnemyFromStageData(stage);
    // The colour is drawn at random, so one draw could miss a leftover green voxel; ten make that
    // unlikely.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(holder->GetColor(), kBlue);
    StepFrame();
    EXPECT_EQ(holder->enemyInstance->ChildCount(), 3);
    EXPECT_EQ(holder->Owner().ChildCount(), 1) << "the old target left at the end of the frame";
}

TEST_F(TargetHolderTest, EmptyAndGoneTargets) {
    SpawnTarget(Block(1));
    EXPECT_FALSE(holder->IsDestroyed());
    Hit({0, 0, 0}, DestroyType::AllSameColor);
    EXPECT_FALSE(holder->IsDestroyed()) << "the voxel counts until the frame ends";
    StepFrame();
    EXPECT_TRUE(holder->IsDestroyed());
    // With no voxels left to draw from, the answer falls back to white.
    EXPECT_EQ(holder->GetColor(), engine::Color::White());
    // The target object outlives its last voxel, so this call removes an empty target, and the one
    // after the frame finds none.
    holder->DestroyEnemy();
    StepFrame();
    holder->DestroyEnemy();  // no target: nothing
    EXPECT_TRUE(holder->IsDestroyed());
}

TEST_F(TargetHolderTest, ColourChoiceIsProportionalToVoxelCount) {
    auto v = Block(4, kRed);
    v[3].color = kBlue;
    SpawnTarget(v);
    int blue = 0;
    for (int i = 0; i < 4000; ++i) blue += holder->GetColor() == kBlue;
    // One voxel in four is blue, so 1000 of 4000 draws are expected. The standard deviation is
    // about 27, which makes the margin of 150 more than five times the usual scatter.
    EXPECT_NEAR(blue, 1000, 150);
}

TEST_F(TargetHolderTest, VoxelsShowTheirColourAndHideTheirPiecesInIt) {
    engine::SceneObject& t = SpawnTarget({{{0, 0, 0}, kRed}, {{1, 0, 0}, kBlue}});
    for (int i = 0; i < t.ChildCount(); ++i) {
        engine::SceneObject& voxel = t.Child(i);
        const engine::Color colour = voxel.GetComponent<Voxel>()->color;
        EXPECT_EQ(ShownColour(voxel), colour);
        // Without this check the loop below would pass for a voxel that has no pieces.
        ASSERT_GT(voxel.ChildCount(), 0);
        for (int p = 0; p < voxel.ChildCount(); ++p) {
            engine::SceneObject& piece = voxel.Child(p);
            EXPECT_FALSE(piece.ActiveInHierarchy()) << piece.Name() << " shows before the voxel breaks";
            EXPECT_EQ(ShownColour(piece), colour) << piece.Name();
        }
    }
}

// A target of thousands of voxels must not bring each voxel's hidden pieces
// into the physics world for a frame (a body per voxel, then taken down).
TEST_F(TargetHolderTest, HiddenPiecesNeverEnterThePhysicsWorld) {
    // The most colliders the world held after any step.
    struct Watch final : engine::EngineModule {
        explicit Watch(engine::PhysicsWorld& w) : world(w) {}
        // Keeps the peak instead of the latest count, because pieces that entered for one step and
        // left again would not show at the end.
        void Simulate(float) override { most = std::max(most, world.Counts().colliders); }
        engine::PhysicsWorld& world;
        int most = 0;
    } watch(physics);
    engine.AddModule(watch);
    std::vector<VoxelSpec> voxels;
    for (int i = 0; i < 6; ++i) voxels.push_back({{i, 0, 0}, kRed});
    // Pieces with colliders of their own, as the game's voxel has.
    auto target = TargetTemplate(voxels);
    // This is a copy, so adding colliders to its pieces leaves the fixture's cached voxel template
    // as it was.
    engine::TemplateNode voxel = target->Root().children[0].base->Root();
    for (engine::TemplateNode& piece : voxel.children)
        piece.components.push_back({&engine::RegisterComponent<engine::BoxCollider>(), {}});
    const auto withColliders = std::make_shared<engine::ObjectTemplate>(voxel);
    for (engine::TemplateNode& v : target->Root().children) v.base = withColliders;
    stage.enemy = target;
    ASSERT_TRUE(holder->SetEnemyFromStageData(stage));
    // The frame after the load steps the physics before the voxels' first frame.
    engine.RunFrame(0.05f);
    StepFrame();
    // The engine refers to this local object, so it must be taken out before the test returns.
    engine.RemoveModule(watch);
    // Shows that hidden pieces were there to be counted; without them a peak of 6 would prove
    // nothing.
    ASSERT_GT(holder->enemyInstance->Child(0).ChildCount(), 0);
    EXPECT_EQ(watch.most, 6) << "the voxels' own colliders only";
}

// The next stage's target is copied in only once the last one is gone, so
// the largest target never shares memory with the one before it.
TEST_F(TargetHolderTest, TheOutgoingTargetIsGoneBeforeTheNextIsCopiedIn) {
    engine::SceneObject& first = SpawnTarget({{{0, 0, 0}, kRed}, {{1, 0, 0}, kBlue}, {{2, 0, 0}, kRed}});
    const engine::Ref<engine::SceneObject> old(first);
    const size_t withFirst = engine.ObjectCount();
    // One target plus three voxels with three pieces each: 1 + 3 * 4 = 13 objects. It is worked
    // out now because the reference dies with the old target.
    const size_t firstObjects = 1 + 3 * (1 + static_cast<size_t>(first.Child(0).ChildCount()));
    stage.enemy = TargetTemplate({{{0, 0, 0}, kBlue}});
    // Between frames, as a click is handled.
    ASSERT_TRUE(holder->SetEnemyFromStageData(stage));
    EXPECT_EQ(old.Get(), nullptr) << "the old target is still there";
    const size_t secondObjects = 1 + 1 + static_cast<size_t>(holder->enemyInstance->Child(0).ChildCount());
    // The new target has 1 + 1 + 3 = 5 objects, so the total must fall by 8 at once, before any
    // frame has run.
    EXPECT_EQ(engine.ObjectCount(), withFirst - firstObjects + secondObjects);
    StepFrame();
    EXPECT_EQ(holder->enemyInstance->ChildCount(), 1);
}

TEST_F(TargetHolderTest, VoxelsHoldStillUnderGravity) {
    SpawnTarget(Block(3));
    const engine::Vec3 before = VoxelAt({2, 0, 0})->Owner().Position();
    StepSeconds(1.0f, 0.02f);
    // The comparison is exact, so even a tiny drift over the 50 frames fails.
    EXPECT_EQ(VoxelAt({2, 0, 0})->Owner().Position(), before);
}

TEST_F(TargetHolderTest, ANewStageStartsUnturnedAtItsScale) {
    SpawnTarget(Block(3), 90);
    StepSeconds(0.5f, 0.02f);  // the holder has turned
    stage.enemy = TargetTemplate(Block(3));
    stage.enemyScale = 0.5f;
    stage.rotationSpeed = 0;
    holder->SetEnemyFromStageData(stage);
    Voxel* voxel = VoxelAt({2, 0, 0});
    ASSERT_NE(voxel, nullptr);
    const engine::Vec3 p = voxel->Owner().Position();
    // Index 2 at scale 0.5 gives x = 1 and z = 0. The first target had turned the holder by more
    // than 45 degrees, and any of that turn left over would move the voxel off the x axis.
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(holder->enemyInstance->GetComponent<Enemy>()->scale, 0.5f);
}
