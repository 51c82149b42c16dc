/*
 * Sets up what the engine has to know about the game before its content is used: named physics
 * layers, component types, the stage catalogue's loader and the layer collision rules.
 * RegisterGameComponents must run before ConfigureGamePhysics, because the second looks up by name
 * the layers that the first defines.
 */
#include "game/core/GameComponents.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "game/camera/CameraController.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"
#include "game/enemy/CubePiece.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/Voxel.h"
#include "game/effects/Boom.h"
#include "game/effects/Burst.h"
#include "game/effects/EffectChanger.h"
#include "game/effects/TestCube.h"
#include "game/objecteditor/ObjectEditor.h"
#include "game/objectgenerator/VoxelModelGenerator.h"
#include "game/objectgenerator/VoxelPreProcessor.h"
#include "game/sceneloader/LoadingSceneController.h"
#include "game/sceneloader/SceneLoader.h"
#include "game/ui/Joystick.h"
#include "game/ui/UIToggle.h"

void RegisterGameComponents() {
    // The project's physics layers: voxels of targets, and the source model
    // of the authoring tools.
    engine::Layers::Define(8, "Enemy");
    engine::Layers::Define(9, "OriginalModel");
    engine::Layers::Define(10, "Debris");
    // A component type that scene or template files mention needs its own line in this list.
    engine::RegisterComponent<Managers>();
    engine::RegisterComponent<Cannon>();
    engine::RegisterComponent<Cannonball>();
    engine::RegisterComponent<CameraController>();
    engine::RegisterComponent<Joystick>();
    engine::RegisterComponent<Voxel>();
    engine::RegisterComponent<CubePiece>();
    engine::RegisterComponent<EnemyData>();
    engine::RegisterComponent<Enemy>();
    engine::RegisterComponent<EnemyBase>();
    // The authoring tools and the test effects.
    engine::RegisterComponent<ObjectGenerator::VoxelModelGenerator>();
    engine::RegisterComponent<ObjectGenerator::VoxelPreProcessor>();
    engine::RegisterComponent<ObjectEditor>();
    engine::RegisterComponent<Boom>();
    engine::RegisterComponent<Burst>();
    engine::RegisterComponent<TestCube>();
    engine::RegisterComponent<EffectChanger>();
    engine::RegisterComponent<UIToggle>();
    engine::RegisterComponent<LoadingSceneController>();
    engine::RegisterComponent<SceneLoader>();
    // The catalogue is an asset rather than a component, so it registers a loader; this has to
    // happen before GameManager::Init loads "Data/StageData".
    StageDatabase::RegisterLoader();
}

void ConfigureGamePhysics() {
    // Looking the layers up by name keeps the numbers in one place, but the strings must match
    // those given to Layers::Define.
    const int enemy = engine::Layers::NameToLayer("Enemy");
    const int debris = engine::Layers::NameToLayer("Debris");
    engine::Physics::IgnoreLayerCollision(enemy, debris);
    // A layer paired with itself needs its own rule; the line above covers only debris against
    // targets.
    engine::Physics::IgnoreLayerCollision(debris, debris);
}
