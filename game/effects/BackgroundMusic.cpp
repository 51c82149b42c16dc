#include "game/effects/BackgroundMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"

void BackgroundMusic::OnFrame() {
    auto* source = Owner().GetComponent<engine::AudioSource>();
    if (!source || !source->clip) return;
    // Polled each frame: the settings toggle takes effect at once, and the
    // loop starts once the player record has been read.
    GameManager& game = Managers::Game();
    const bool want = game.IsUserDataLoaded() && game.IsSound();
    const bool playing = source->IsPlaying();
    if (want && !playing) {
        // Back where it was, or from the top when there is nothing to resume
        // (first start, or its channel went to other sounds).
        if (!(_paused && source->UnPause())) {
            source->loop = true;
            source->Play();
        }
        _paused = false;
    } else if (!want && playing) {
        source->Pause();
        _paused = true;
    }
}
