#pragma once
// The target holder "EnemyBase": places, scales and spins a stage's target,
// thins the debris of large targets, picks ball colours and plays the
// break-up sounds.
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"
#include "game/data/StageDatabase.h"

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
}  // namespace engine

class EnemyBase final : public engine::Component {
public:
    static constexpr const char* kTypeName = "EnemyBase";
    // Targets with more voxels than this lose two more pieces per voxel.
    static constexpr int kLargeTarget = 500;

    engine::Ref<engine::SceneObject> enemyInstance;
    float _rotationSpeed = 0;
    engine::Ref<engine::AudioSource> _audioSource;
    std::shared_ptr<engine::AudioClip> _hitClip;
    std::shared_ptr<engine::AudioClip> _shortClip;
    std::shared_ptr<engine::AudioClip> _longClip;

    // Replaces the target with the stage's; false (the old one kept) when
    // the stage's target cannot be read.
    bool SetEnemyFromStageData(const StageDatabase::Stage& stage);
    engine::Color GetColor();
    bool IsDestroyed() const;
    bool GetIsDestroying() const;
    void DestroyEnemy();
    void PlayDestroySound(bool isLong, float delay);
    engine::FrameTask PlaySoundClipAfterDelay(bool isLong, float delay);

    void OnFirstFrame() override;
    void OnPhysicsStep() override;
};
