/*
 * Keeps one ball at a cannon's barrel and launches it. Reload swaps in a fresh instance of the
 * template, places and colours it; Fire then gives that ball a free-moving body and an impulse.
 * The ball's own hasFired flag stops a second shot and keeps RefreshMark off a ball in flight.
 * Fire does nothing until a Reload has set _isWaiting.
 */
#include "game/cannon/Cannon.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/cannon/Cannonball.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/enemy/EnemyBase.h"

void Cannon::DescribeFields(engine::ComponentTypeBuilder<Cannon>& t) {
    t.Field("cameraOffset", &Cannon::cameraOffset)
        .Field("barrelOffset", &Cannon::barrelOffset)
        .Field("cannonballOriginal", &Cannon::cannonballOriginal);
}

void Cannon::Reload(const engine::Color& color) {
    _isWaiting = true;
    // A ball still in flight goes too, without reporting itself gone.
    if (engine::SceneObject* old = _cannonball.Get()) old->Destroy();
    // Cleared before the new ball is made, so a missing template leaves the cannon empty instead
    // of still holding the old ball.
    _cannonball.Reset();
    engine::SceneObject* ball = cannonballOriginal ? &cannonballOriginal->Instantiate(nullptr) : nullptr;
    if (!ball) {
        engine::Log::Warning("Reload called with a null cannonball.");
        return;
    }
    _cannonball = ball;
    // A cannon at (0, 1, 0) with barrelOffset (0, 0.5, 2) gets its ball at (0, 1.5, 2).
    ball->SetPosition(Owner().Position() + barrelOffset);
    if (auto* cannonball = ball->GetComponent<Cannonball>()) cannonball->ChangeColor(color);
    // Has to follow ChangeColor, because the mark is looked up from the ball's _color.
    RefreshMark();
}

void Cannon::RefreshMark() {
    engine::SceneObject* ball = _cannonball.Get();
    auto* cannonball = ball ? ball->GetComponent<Cannonball>() : nullptr;
    if (!cannonball || cannonball->hasFired) return;
    const EnemyBase* base = Managers::Game().GetEnemyBase();
    // Without an enemy base the mark is 0, which hides it.
    cannonball->ShowMark(base ? base->MarkFor(cannonball->_color) : 0);
}

void Cannon::Fire(const engine::Vec3& force) {
    if (!_isWaiting) return;
    engine::SceneObject* ball = _cannonball.Get();
    if (!ball || ball->IsDestroyPending()) {
        engine::Log::Warning("Attempted to fire without a cannonball.");
        return;
    }
    auto* cannonball = ball->GetComponent<Cannonball>();
    if (cannonball && cannonball->hasFired) return;
    auto* body = ball->GetComponent<engine::RigidBody>();
    if (!body) {
        body = &ball->AddComponent<engine::RigidBody>();
        body->SetMass(1.0f);
    }
    // A kinematic body ignores impulses, so this comes before AddImpulse.
    body->SetKinematic(false);
    body->AddImpulse(force);
    if (cannonball) cannonball->hasFired = true;
    PlayOneShot(_fireClip, kFireSound);
}

void Cannon::PlayMissSound() { PlayOneShot(_missClip, kMissSound); }

void Cannon::PlayOneShot(std::shared_ptr<engine::AudioClip>& clip, const char* path) {
    if (!Managers::Game().IsSound()) return;
    auto* source = Owner().GetComponent<engine::AudioSource>();
    if (!source || !Owner().ActiveInHierarchy()) return;
    // Loaded at the first use; a missing file is logged once by Resources.
    if (!clip) clip = engine::Resources::Load<engine::AudioClip>(path);
    if (clip) source->PlayOneShot(clip);
}

bool Cannon::UseItem() {
    engine::SceneObject* ball = _cannonball.Get();
    if (!ball || ball->IsDestroyPending()) return false;
    auto* cannonball = ball->GetComponent<Cannonball>();
    // False for a ball that is already a rainbow ball.
    return cannonball && cannonball->ChangeToRainbow();
}
