#pragma once
// The score label: counts from the value on screen to the stage score over
// half a second whenever the score changes, and clears at every stage load.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class ScoreUI final : public engine::Component {
public:
    static constexpr const char* kTypeName = "ScoreUI";
    static constexpr float kCountSeconds = 0.5f;

    engine::Ref<engine::Text> _text;
    int _currentScore = 0;
    engine::TaskHandle _countTask;

    void OnScoreUpdated();
    void OnStageChanged();
    void OnFirstFrame() override;

private:
    engine::FrameTask CountScore(int newScore);
};
