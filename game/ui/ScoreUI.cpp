/*
 * Each score event starts a frame task that moves the label's number in a straight line from its
 * present value to the new score. _currentScore is the shared state: the task stores every step in
 * it, so a count that is cut short hands its last value to the next one as the start.
 */
#include "game/ui/ScoreUI.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/Managers.h"
#include "game/ui/UiLabels.h"

void ScoreUI::OnFirstFrame() {
    _text = UiLabels::TextOn(&Owner(), kTypeName);
    GameManager& game = Managers::Game();
    // Through a reference: the game flow outlives this scene's components.
    engine::Ref<ScoreUI> self(this);
    game.OnScoreUpdated.Subscribe([self] {
        if (ScoreUI* s = self.Get()) s->OnScoreUpdated();
    });
    game.OnStageChanged.Subscribe([self] {
        if (ScoreUI* s = self.Get()) s->OnStageChanged();
    });
    if (game.CurrentGameStatus == GameStatus::BeforeStart) UiLabels::Write(_text, "");
}

void ScoreUI::OnScoreUpdated() {
    // Whatever the running count reached stays in _currentScore.
    if (!_countTask.IsNone()) _countTask.Stop();
    _countTask = StartTask(CountScore(Managers::Game().Score));
}

void ScoreUI::OnStageChanged() {
    UiLabels::Write(_text, "");
    _currentScore = 0;
}

engine::FrameTask ScoreUI::CountScore(int newScore) {
    const float duration = kCountSeconds;
    float elapsed = 0;
    const int startScore = _currentScore;
    for (;;) {
        elapsed += engine::Time::DeltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // The cast drops the fraction: from 100 to 200, 0.25 s gives t = 0.5 and shows 150.
        _currentScore = static_cast<int>(static_cast<float>(startScore) + t * static_cast<float>(newScore - startScore));
        UiLabels::WriteNumber(_text, _currentScore);
        co_await engine::NextFrame{};
        // Tested after the wait, so the exact score is written one frame after t reaches 1, free
        // of float rounding.
        if (elapsed >= duration) {
            _currentScore = newScore;
            UiLabels::WriteNumber(_text, _currentScore);
            co_return;
        }
    }
}
