#include "game/ui/DefeatUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"

void DefeatUI::OnActivate() {
    Owner().SetChildrenActive(false);
    StartTask(ActivateDefeatUIAfterDelay(0.5f));
}

engine::FrameTask DefeatUI::ActivateDefeatUIAfterDelay(float delay) {
    co_await engine::Seconds{delay};
    Owner().SetChildrenActive(true);
    // The sound comes with the panel, after the miss of the last ball has
    // faded; only for a defeat (the screen also wakes for a moment while the
    // scene loads, before the flow closes it).
    const GameManager& game = Managers::Game();
    if (!game.IsSound() || game.CurrentGameStatus != GameStatus::Ending) co_return;
    if (auto* audio = Owner().GetComponent<engine::AudioSource>()) audio->Play();
}
