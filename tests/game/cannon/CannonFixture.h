#pragma once
// The target world of the voxel tests plus a cannon loaded from the real
// ball template, and the aiming control on a 1080 x 1920 screen.
#include "TargetFixture.h"
#include "engine/ui/UiEvents.h"

class Cannon;
class Cannonball;
class Joystick;
namespace engine {
class LineRenderer;
}

class CannonFixture : public TargetFixture {
protected:
    static constexpr engine::Vec3 kCannonPosition{0, 0, -9};
    static constexpr engine::Vec3 kBarrelOffset{0, 1.65f, 1.25f};

    CannonFixture();
    ~CannonFixture() override;

    // The current ball, if any.
    engine::SceneObject* Ball() const;
    Cannonball* BallComponent() const;
    // Reloads through the cannon and lets the ball start.
    Cannonball& Load(const engine::Color& color);
    // The aiming control over the play area below the top bar (made on demand).
    Joystick& AddJoystick();
    // A drag as the player makes it: down, moves, up, one frame each.
    void Drag(engine::Vec2 from, engine::Vec2 to, bool release = true);
    // The pixel position the mapping sends along a path through `target` at
    // the control's screen size (the flight leaves from the barrel).
    engine::Vec2 PixelAimingAt(const engine::Vec3& target) const;

    engine::UiEvents events{{1080, 1920}};
    Cannon* cannon = nullptr;
    Joystick* joystick = nullptr;
    engine::LineRenderer* line = nullptr;
};
