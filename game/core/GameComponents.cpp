/*
 * Tells the engine which component types, physics layers and asset loader the game uses, then sets
 * which layers ignore each other. The two functions share the layer names: the first defines them
 * and the second looks them up, so registration has to run before the physics setup. It also has
 * to come before a scene, template or stage catalogue that needs these types is loaded.
 */
#include "game/core/GameComponents.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/camera/CameraController.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "engine/services/RegisterServiceComponents.h"
#include "game/core/AdManager.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"
#include "game/enemy/CubePiece.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/Voxel.h"
#include "game/ui/CannonballUI.h"
#include "game/ui/ClosePanelButton.h"
#include "game/ui/Confetti.h"
#include "game/ui/DefeatUI.h"
#include "game/ui/FadeIn.h"
#include "game/ui/GetMoreBallButton.h"
#include "game/ui/Money.h"
#include "game/ui/RestartButton.h"
#include "game/ui/Roulette.h"
#include "game/ui/ScoreUI.h"
#include "game/ui/StageUI.h"
#include "game/ui/WinUI.h"
#include "game/sceneloader/LoadingSceneController.h"
#include "game/sceneloader/SceneLoader.h"
#include "game/ui/Joystick.h"
#include "game/ui/UIToggle.h"
#include "game/services/GDPRScript.h"
#include "game/services/InternetConnectionChecker.h"
#include "game/services/StoreReview.h"
#include "game/ui/ItemButton.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/SoundButton.h"
#include "game/ui/StagePanel.h"
#include "game/ui/StageSelectButton.h"
#include "game/ui/StageSelectUI.h"
#include "game/ui/VibrateButton.h"
#include "game/effects/BackgroundMusic.h"
#include "game/effects/Boom.h"
#include "game/effects/Burst.h"
#include "game/effects/EffectChanger.h"
#include "game/effects/TestCube.h"
#include "game/objecteditor/ObjectEditor.h"
#include "game/objectgenerator/VoxelModelGenerator.h"
#include "game/objectgenerator/VoxelPreProcessor.h"

void RegisterGameComponents() {
    // The project's physics layers: voxels of targets, and the source model
    // of the authoring tools.
    engine::Layers::Define(8, "Enemy");
    engine::Layers::Define(9, "OriginalModel");
    // ConfigureGamePhysics finds this layer and "Enemy" by name, so a rename must be made in both
    // functions. The numbers must stay distinct, since collision rules apply per layer.
    engine::Layers::Define(10, "Debris");
    engine::RegisterServiceComponents();
    engine::RegisterComponent<Managers>();
    // GameManager::FindGameObjects fetches this component from the scene object "Cannon", which a
    // scene file can supply only if the type is registered.
    engine::RegisterComponent<Cannon>();
    engine::RegisterComponent<Cannonball>();
    engine::RegisterComponent<CameraController>();
    engine::RegisterComponent<AdManager>();
    engine::RegisterComponent<Joystick>();
    engine::RegisterComponent<Voxel>();
    engine::RegisterComponent<CubePiece>();
    engine::RegisterComponent<EnemyData>();
    engine::RegisterComponent<Enemy>();
    // Fetched in the same way from the object "EnemyBase". Without it GameManager's win test
    // cannot pass, and a stage ends only when the balls run out.
    engine::RegisterComponent<EnemyBase>();
    engine::RegisterComponent<UIToggle>();
    engine::RegisterComponent<ScoreUI>();
    engine::RegisterComponent<Money>();
    engine::RegisterComponent<CannonballUI>();
    engine::RegisterComponent<StageUI>();
    engine::RegisterComponent<WinUI>();
    engine::RegisterComponent<Roulette>();
    engine::RegisterComponent<Confetti>();
    engine::RegisterComponent<DefeatUI>();
    engine::RegisterComponent<GetMoreBallButton>();
    engine::RegisterComponent<RestartButton>();
    engine::RegisterComponent<ClosePanelButton>();
    engine::RegisterComponent<FadeIn>();
    engine::RegisterComponent<LoadingSceneController>();
    engine::RegisterComponent<SceneLoader>();
    engine::RegisterComponent<ItemButton>();
    engine::RegisterComponent<SettingsUI>();
    engine::RegisterComponent<GDPRScript>();
    engine::RegisterComponent<StoreReview>();
    engine::RegisterComponent<InternetConnectionChecker>();
    engine::RegisterComponent<SoundButton>();
    engine::RegisterComponent<VibrateButton>();
    engine::RegisterComponent<StageSelectButton>();
    engine::RegisterComponent<StageSelectUI>();
    engine::RegisterComponent<StagePanel>();
    // The authoring tools and the test effects.
    engine::RegisterComponent<ObjectGenerator::VoxelModelGenerator>();
    engine::RegisterComponent<ObjectGenerator::VoxelPreProcessor>();
    engine::RegisterComponent<ObjectEditor>();
    engine::RegisterComponent<BackgroundMusic>();
    engine::RegisterComponent<Boom>();
    engine::RegisterComponent<Burst>();
    engine::RegisterComponent<TestCube>();
    engine::RegisterComponent<EffectChanger>();
    // GameManager::Init loads "Data/StageData" as a StageDatabase, so the loader must be in place
    // by then. If that load yields nothing, the stage count is 0 and LoadStage logs an error and
    // returns before it loads the cannon.
    StageDatabase::RegisterLoader();
}

void ConfigureGamePhysics() {
    // With the definitions above, these lookups give 8 for "Enemy" and 10 for "Debris".
    const int enemy = engine::Layers::NameToLayer("Enemy");
    const int debris = engine::Layers::NameToLayer("Debris");
    engine::Physics::IgnoreLayerCollision(enemy, debris);
    // A layer paired with itself is a separate rule: the call above covers 8 with 10, this one 10
    // with 10.
    engine::Physics::IgnoreLayerCollision(debris, debris);
}
