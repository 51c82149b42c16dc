#pragma once
// A headless game world on throw-away assets and a throw-away data folder:
// a small catalogue of its own, a "Game" scene with the objects the flow
// looks up, and verbs that play the part of the cannon and its ball.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../engine/assets/TempAssets.h"
#include "../../engine/store/TempFolder.h"
#include "engine/assets/Resources.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Stores.h"

class GameManager;
class Voxel;

class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    // Stage k's target is a row of `voxels` cubes: the first half red, the
    // rest green. Every stage gets `balls` balls.
    void WriteCatalogue(int stages, int voxels = 2, int balls = 3);
    // The scene "Game" with EnemyBase, Canvas/Win, Canvas/Defeat and the
    // panels given (objects as JSON, under "Canvas").
    void WriteGameScene(const std::string& extraPanels = "");
    // Values put in the preference store before the game starts.
    void StoreInt(const std::string& key, int value);
    int StoredInt(const std::string& key, int fallback = -999);
    // Writes what the store holds to disk, as the frame's end would.
    void FlushStores();

    // The root, then the scene "Game" loaded and handed over as the loading
    // screen does.
    void StartGame();
    void StepFrame(float seconds = 1.0f / 60.0f) { engine.RunFrame(seconds); }
    void StepSeconds(float seconds);

    // What a fired ball does: the release, then a hit on the first live
    // voxel of that colour (none: a miss), then the ball reports itself gone.
    void FireAndHit(const char* colour);
    void FireAndMiss() { FireAndHit(nullptr); }
    int LiveVoxels() const;

    GameManager& Game();

    test::TempAssets assets;
    engine::test::TempFolder data;
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    engine::SceneManager scenes{engine};
    std::unique_ptr<engine::Stores> stores;
    std::shared_ptr<engine::NullAudioDevice> audio;
    engine::LogCapture log;
};
