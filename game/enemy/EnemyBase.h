#pragma once
// The target holder "EnemyBase": places, scales and spins a stage's target,
// thins the debris of large targets, picks ball colours and plays the
// break-up sounds. With the colour aid on it marks every voxel with its
// colour's symbol, and tells the ball and the preview theirs.
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"
#include "game/data/StageDatabase.h"
#include "game/enemy/ColorSymbols.h"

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

    // The aid's mark for a ball of `color` (engine::CubeMark); 0 while the aid is off.
    int MarkFor(const engine::Color& color) const;
    const ColorSymbols& Symbols() const { return _symbols; }

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    // Sets every voxel's mark for the aid's state; polled, so the settings
    // toggle shows at once.
    void ApplyMarks();

    ColorSymbols _symbols;
    bool _marksShown = false;
    bool _marksDirty = true;
};
