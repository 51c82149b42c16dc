#pragma once
// The reward roulette: a hand turning clockwise at a constant 150 degrees
// per second over eight 45-degree sectors; GetAdvantage reads the
// multiplier under the hand.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

class Roulette final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Roulette";
    static constexpr float kDegreesPerSecond = 150.0f;

    float _theta = 0;
    engine::Ref<engine::RectTransform> _hand;

    // 2, 3, 4 or 5 for the current angle; a boundary belongs to the sector below it.
    int GetAdvantage() const;
    static int AdvantageAt(float theta);

    void OnFirstFrame() override;
    void OnFrame() override;
};
