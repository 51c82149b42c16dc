/*
 * Stands up a headless game on temporary assets and a temporary preference store, then plays the
 * cannon's part in it. The constructor registers loaders and components, writes a default
 * catalogue and scene, and adds the store to the engine. A test may rewrite the catalogue or scene
 * and preset stored values, and then calls StartGame, which steps frames until the scene is in and
 * hands it to the game flow. FireAndHit spends a ball and reports it gone, but the outcome is
 * decided in later frames, so a test steps the engine before checking it.
 */
#include "GameFixture.h"

#include <chrono>
#include <thread>

#include "engine/assets/StandardLoaders.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/services/Haptics.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/Voxel.h"

using namespace engine;

namespace {
// FireAndHit tells the colours apart by an exact match on the red channel, 0.9 or 0.1, so these
// values and the ones there must change together.
const char* kRedJson = "[0.9, 0.1, 0.1, 1]";
const char* kGreenJson = "[0.1, 0.8, 0.2, 1]";
}  // namespace

GameFixture::GameFixture() : audio(std::make_shared<NullAudioDevice>()) {
    Log::SetStderrLevel(LogLevel::Error);
    RegisterStandardLoaders();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterAudioComponents();
    RegisterUiComponents();
    RegisterGameComponents();
    ConfigureGamePhysics();
    AudioDevice::SetCurrent(audio.get());
    Haptics::SetCurrent(std::make_unique<DesktopHaptics>());
    assets.Write("Templates/V.json", R"({"name": "Voxel", "layer": "Enemy",
      "components": [{"type": "BoxCollider"}, {"type": "Voxel"}]})");
    WriteCatalogue(3);
    WriteGameScene();
    stores = std::make_unique<Stores>(data.Path());
    engine.AddModule(*stores);
}

// Scene objects go first, while the store module and the audio device are still in place. The
// current device is held by raw pointer, so it is cleared before the members, and with them the
// shared owner, are released.
GameFixture::~GameFixture() {
    engine.Clear();
    if (stores) engine.RemoveModule(*stores);
    AudioDevice::SetCurrent(nullptr);
    Haptics::SetCurrent(nullptr);
}

void GameFixture::WriteCatalogue(int stages, int voxels, int balls) {
    std::string children;
    // The first (voxels + 1) / 2 cubes are red, so an odd row has one more red than green: 3
    // voxels give red at x = 0 and 1 and green at x = 2.
    for (int i = 0; i < voxels; ++i) {
        if (i) children += ",\n";
        children += R"({"template": "Templates/V", "position": [)" + std::to_string(i) +
                    R"(, 0, 0], "set": {"Voxel.color": )" + (i < (voxels + 1) / 2 ? kRedJson : kGreenJson) +
                    R"(, "Voxel.index": [)" + std::to_string(i) + ", 0, 0]}}";
    }
    assets.Write("Targets/Row.json", R"({"name": "Row", "components": [{"type": "Enemy"},
      {"type": "EnemyData", "fields": {"voxelSize": [1, 1, 1]}}], "children": [)" + children + "]}");
    std::string list;
    for (int s = 0; s < stages; ++s) {
        if (s) list += ",\n";
        list += R"({"name": "Stage )" + std::to_string(s + 1) + R"(", "id": )" + std::to_string(s + 1) +
                R"(, "enemy": "Targets/Row", "enemyScale": 1, "cannonballCount": )" + std::to_string(balls) +
                R"(, "rotationSpeed": 0})";
    }
    assets.Write("Data/StageData.json", "{\"stages\": [" + list + "]}");
    // A test that writes its own catalogue must not be served the one cached from an earlier
    // write.
    Resources::ClearCache();
}

void GameFixture::WriteGameScene(const std::string& extraPanels) {
    assets.Write("scenes/Game.json", R"({"name": "Game", "children": [
      {"name": "EnemyBase", "position": [0, 3, 0], "components": [{"type": "EnemyBase"}]},
      {"name": "Canvas", "children": [
        {"name": "Win"},
        {"name": "Defeat"})" + (extraPanels.empty() ? "" : ",\n" + extraPanels) +
                                         "]}]}");
}

void GameFixture::StoreInt(const std::string& key, int value) { Stores::Preferences().SetInt(key, value); }

int GameFixture::StoredInt(const std::string& key, int fallback) { return Stores::Preferences().GetInt(key, fallback); }

void GameFixture::FlushStores() { Stores::Preferences().Flush(); }

void GameFixture::StartGame() {
    Managers::Instance();
    StepFrame();  // the root's first frame subscribes to scene loads
    auto op = scenes.LoadScene("Game");
    for (int i = 0; i < 100 && !op->IsDone(); ++i) StepFrame();
    ASSERT_TRUE(op->IsDone() && !op->Failed());
    Game().OnGameSceneLoaded();
    StepFrame();
}

void GameFixture::StepSeconds(float seconds) {
    // 1/64 is exact in binary, so adding it up brings no rounding drift. A call with 0.3 runs 20
    // frames, because 19/64 = 0.297 is still below it.
    const float frame = 1.0f / 64.0f;
    for (float t = 0; t < seconds; t += frame) StepFrame(frame);
}

GameManager& GameFixture::Game() { return Managers::Game(); }

void GameFixture::FireAndHit(const char* colour) {
    GameManager& game = Game();
    // Without a loaded ball the call changes nothing, so a test asserts CannonballLoaded first
    // where it relies on a second shot.
    if (!game.CannonballLoaded) return;
    game.CannonballLoaded = false;
    --game.CannonballCount;
    EnemyBase* base = game.GetEnemyBase();
    SceneObject* target = base ? base->enemyInstance.Get() : nullptr;
    if (colour && target) {
        // Any name other than "red" looks for green.
        const float wantRed = std::string(colour) == "red" ? 0.9f : 0.1f;
        for (int i = 0; i < target->ChildCount(); ++i) {
            Voxel* v = target->Child(i).GetComponent<Voxel>();
            if (v && !v->IsDestroyPending() && !target->Child(i).IsDestroyPending() && v->color.r == wantRed) {
                v->OnHit(game.DestroyType);
                break;
            }
        }
    }
    game.CannonballDestroyed = true;
}

int GameFixture::LiveVoxels() const {
    EnemyBase* base = Managers::Game().GetEnemyBase();
    SceneObject* target = base ? base->enemyInstance.Get() : nullptr;
    if (!target) return 0;
    int n = 0;
    // A voxel waiting for destruction is still a child until it is removed, so it is left out of
    // the count.
    for (int i = 0; i < target->ChildCount(); ++i) n += target->Child(i).IsDestroyPending() ? 0 : 1;
    return n;
}
