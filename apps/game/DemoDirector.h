#pragma once
// Runs the demo the game executable shows until the game scene exists: the
// stage targets one after another on the spinning holder; a click on a voxel
// breaks its colour with a burst of sparks; a bar shows what is left.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {
class Image;
class Text;
class ParticleSystem;
}  // namespace engine

class EnemyBase;
class StageDatabase;

class DemoDirector : public engine::Component {
public:
    static constexpr const char* kTypeName = "DemoDirector";

    engine::Ref<EnemyBase> holder;
    engine::Ref<engine::Image> remainingBar;
    engine::Ref<engine::Text> stageLabel;
    engine::Ref<engine::ParticleSystem> sparks;

    void NextStage();
    // A press at a screen point (pixels from the bottom-left corner).
    void ClickAt(engine::Vec2 screenPoint);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    std::shared_ptr<StageDatabase> _stages;
    int _stage = -1;
    int _voxelsAtStart = 1;
    float _clearedFor = 0;
};
