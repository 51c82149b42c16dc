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
    if (want == _playing) return;
    if (want) {
        source->loop = true;
        source->Play();
    } else {
        source->Stop();
    }
    _playing = want;
}
