#include "game/ui/Roulette.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace {

// Upper bounds of the sectors, clockwise from the hand's rest direction.
struct Sector {
    float upTo;
    int multiplier;
};
constexpr Sector kSectors[] = {{22.5f, 5},  {67.5f, 2},  {112.5f, 3}, {157.5f, 2},
                               {202.5f, 4}, {247.5f, 2}, {292.5f, 3}, {337.5f, 2}};

}  // namespace

int Roulette::AdvantageAt(float theta) {
    for (const Sector& s : kSectors)
        if (theta <= s.upTo) return s.multiplier;
    return 5;
}

int Roulette::GetAdvantage() const { return AdvantageAt(_theta); }

void Roulette::OnFirstFrame() {
    _theta = 0;
    engine::SceneObject* hand = Owner().Find("Roulette_Center");
    if (!hand) hand = engine::Engine::Get().Find("Roulette_Center");
    _hand = hand ? hand->GetComponent<engine::RectTransform>() : nullptr;
    if (!_hand) engine::Log::Error("Roulette: no \"Roulette_Center\" hand");
}

void Roulette::OnFrame() {
    _theta += kDegreesPerSecond * engine::Time::DeltaTime();
    // Once per frame only: a frame of 2.4 s or more leaves it at 360 or above.
    if (_theta >= 360.0f) _theta -= 360.0f;
    if (engine::RectTransform* hand = _hand.Get()) hand->Owner().SetLocalRotation(engine::Quat::Euler(0, 0, -_theta));
}
