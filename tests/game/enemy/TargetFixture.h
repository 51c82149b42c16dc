#pragma once
// A headless game world with a target holder, and verbs to build targets
// voxel by voxel, hit them and step time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/services/DesktopHaptics.h"
#include "game/core/Defines.h"
#include "game/data/StageDatabase.h"

class EnemyBase;
class Voxel;

struct VoxelSpec {
    engine::Vec3Int index;
    engine::Color color;
};

class TargetFixture : public ::testing::Test {
protected:
    TargetFixture();
    ~TargetFixture() override;

    // The voxel template: a unit cube with a box collider and seven named pieces.
    std::shared_ptr<engine::ObjectTemplate> VoxelTemplate();
    // A target template whose voxels sit at their grid index.
    std::shared_ptr<engine::ObjectTemplate> TargetTemplate(const std::vector<VoxelSpec>& voxels);
    // Places the target on the holder and lets it start.
    engine::SceneObject& SpawnTarget(const std::vector<VoxelSpec>& voxels, float rotationSpeed = 0, float scale = 1);
    Voxel* VoxelAt(const engine::Vec3Int& index);
    void Hit(const engine::Vec3Int& index, DestroyType type);
    int LiveVoxels();
    // Frames of exactly `frame` seconds until `seconds` have passed.
    void StepSeconds(float seconds, float frame = 0.01f);
    void StepFrame(float frame = 0.01f) { engine.RunFrame(frame); }
    // The colour an object is drawn in; clear when it has no material.
    static engine::Color ShownColour(const engine::SceneObject& o);
    // Clips played so far, by name.
    std::vector<std::string> PlayedClips() const;

    engine::Engine engine;
    engine::PhysicsWorld physics;
    std::shared_ptr<engine::NullAudioDevice> audio;
    engine::DesktopHaptics* haptics = nullptr;
    engine::LogCapture log;
    EnemyBase* holder = nullptr;
    StageDatabase::Stage stage;

private:
    std::shared_ptr<engine::ObjectTemplate> _voxelTemplate;
    std::shared_ptr<engine::Mesh> _cube;
};

extern const engine::Color kRed, kGreen, kBlue;
