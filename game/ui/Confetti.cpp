/*
 * Subscribes once to the game's win event and answers each win with a task that waits, then plays
 * the owner's particles and sound.
 */
#include "game/ui/Confetti.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Managers.h"

void Confetti::OnFirstFrame() {
    // The handler holds a Ref, so a win after this component is gone does nothing.
    engine::Ref<Confetti> self(this);
    Managers::Game().OnWin.Subscribe([self] {
        if (Confetti* c = self.Get()) c->OnWin();
    });
}

void Confetti::OnWin() { StartTask(ConfettiAfterDelay(1.0f)); }

engine::FrameTask Confetti::ConfettiAfterDelay(float delay) {
    co_await engine::Seconds{delay};
    if (auto* particles = Owner().GetComponent<engine::ParticleSystem>()) particles->Play();
    else engine::Log::Warning("Confetti: no particle system on \"{0}\"", Owner().Name());
    // Read after the delay, so a sound setting changed during the wait counts; the particles play
    // either way.
    if (!Managers::Game().GetUserData().PlaySound) co_return;
    if (auto* audio = Owner().GetComponent<engine::AudioSource>()) audio->Play();
}
