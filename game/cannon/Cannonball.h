#pragma once
// One ball: its colour, its rainbow state, and the end of its flight on the
// first trigger contact or below the floor height.
//
// Which contact counts: a ball may touch several colliders in the physics
// step of its first contact (at a border between two colours, say). The one
// it reaches first along its path in that step counts; contacts reached at
// the same moment go to the collider whose centre is nearest the ball's
// centre there (then to the lower centre, x before y before z). The order in
// which the physics engine happens to deliver the contacts plays no part.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "game/core/Defines.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class Cannonball final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Cannonball";
    static void DescribeFields(engine::ComponentTypeBuilder<Cannonball>& t);

    // A ball at or below this height is lost.
    static constexpr float kFloorHeight = -2.0f;

    bool hasFired = false;
    bool isRainbow = false;
    DestroyType _type = DestroyType::AllSameColor;
    bool _hasCollided = false;
    engine::Color _color = engine::Color::White();
    int _mark = 0;  // the colour aid's symbol (engine::CubeMark), 0 none

    void ChangeColor(const engine::Color& color);
    bool ChangeToRainbow();
    // Shows the colour aid's symbol on the ball (0 hides it); a rainbow ball
    // keeps its own look.
    void ShowMark(int mark);
    // Reports the ball gone to the game flow and removes it.
    void Destroy();

    void OnFirstFrame() override;
    void OnFrame() override;
    // Notes where the ball starts the step, the start of its path.
    void OnPhysicsStep() override;
    void OnTriggerBegin(engine::Collider& other) override;

    // The collider the rule above makes count among those the ball touches
    // now, `delivered` being one of them (it counts when no other is found).
    engine::Collider& FirstContact(engine::Collider& delivered) const;

private:
    engine::Vec3 _stepStart;
    bool _stepStarted = false;
};
