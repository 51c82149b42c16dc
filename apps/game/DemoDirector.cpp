/*
 * Takes the demo from one voxel target to the next: NextStage puts a target on the holder, ClickAt
 * breaks it a colour at a time, and OnFrame moves on once nothing is left. The voxel count taken
 * when a target is placed is the full length the bar is measured against. NextStage does not ask
 * whether the current target is finished, so it can be called at any moment.
 */
#include "apps/game/DemoDirector.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/StageDatabase.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/Voxel.h"

void DemoDirector::OnFirstFrame() {
    _stages = engine::Resources::Load<StageDatabase>("Data/StageData");
    if (!_stages || _stages->stages.empty()) {
        engine::Log::Error("The stage catalogue \"Data/StageData\" holds no stage; the demo shows an empty holder");
        return;
    }
    NextStage();
}

void DemoDirector::NextStage() {
    EnemyBase* h = holder.Get();
    if (!h || !_stages || _stages->stages.empty()) return;
    ++_stage;
    // The showcase comes first, then the catalogue's stages round and round.
    StageDatabase::Stage showcase;
    if (_stage == 0) {
        showcase.name = "Showcase";
        showcase.enemy = engine::Resources::Load<engine::ObjectTemplate>("Targets/Showcase");
        showcase.enemyScale = 0.095f;
        showcase.rotationSpeed = 18;
    }
    // A showcase whose template did not load gives way to the catalogue, at index 0 on the first
    // call. The local outlives the branch above because this reference may name it until the end.
    const StageDatabase::Stage& stage = showcase.enemy ? showcase : _stages->GetStage(_stage);
    if (!h->SetEnemyFromStageData(stage)) {
        engine::Log::Error("Stage \"{0}\" has no target", stage.name);
        return;
    }
    // Kept at 1 or more because OnFrame divides by it: 30 voxels left of 120 fill the bar to 0.25.
    _voxelsAtStart = std::max(1, h->enemyInstance->ChildCount());
    _clearedFor = 0;
    if (engine::Text* label = stageLabel.Get())
        label->text = stage.name + " \xC2\xB7 " + std::to_string(_voxelsAtStart) + " voxels";
}

void DemoDirector::ClickAt(engine::Vec2 screenPoint) {
    engine::Camera* camera = engine::Camera::Main();
    engine::RenderWorld* world = engine::RenderWorld::Current();
    if (!camera || !world) return;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint, world->Width(), world->Height());
    engine::RaycastHit hit;
    const engine::LayerMask enemy = engine::Layers::GetMask({"Enemy"});
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, 100.0f, enemy)) return;
    Voxel* voxel = hit.collider ? hit.collider->Owner().GetComponent<Voxel>() : nullptr;
    if (!voxel) return;
    if (engine::ParticleSystem* s = sparks.Get()) {
        // The colour is read before OnHit acts on the voxel.
        s->startColor = voxel->color;
        s->startColorB = engine::Color(1, 1, 1, 1);
        s->EmitAt(hit.point, 36);
    }
    voxel->OnHit(DestroyType::AllSameColor);
}

void DemoDirector::OnFrame() {
    EnemyBase* h = holder.Get();
    if (!h) return;
    const int left = h->enemyInstance ? h->enemyInstance->ChildCount() : 0;
    if (engine::Image* bar = remainingBar.Get()) bar->fillAmount = float(left) / float(_voxelsAtStart);
    // Time counts only after the breaking has ended, leaving the empty holder in view for just
    // over 1.2 seconds.
    if (h->IsDestroyed() && !h->GetIsDestroying()) {
        _clearedFor += engine::Time::DeltaTime();
        if (_clearedFor > 1.2f) NextStage();
    }
}
