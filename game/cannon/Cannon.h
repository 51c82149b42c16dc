#pragma once
// The cannon "Cannon": holds one ball at its barrel, recolours it on every
// reload, and launches it with the impulse the aiming control computes. Its
// own audio source sounds the shot and a ball lost without a hit (the ball
// itself is gone by then), when the player's sound setting is on.
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

namespace engine {
class AudioClip;
class AudioSource;
class ObjectTemplate;
class SceneObject;
template <typename T>
class ComponentTypeBuilder;
}  // namespace engine

class Cannon final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Cannon";
    static void DescribeFields(engine::ComponentTypeBuilder<Cannon>& t);

    // Camera position relative to the cannon's world position.
    engine::Vec3 cameraOffset;
    // Where a loaded ball sits relative to the cannon's world position (not rotated).
    engine::Vec3 barrelOffset;
    std::shared_ptr<engine::ObjectTemplate> cannonballOriginal;

    bool _isWaiting = false;
    engine::Ref<engine::SceneObject> _cannonball;

    // Replaces the current ball (loaded or still flying) with a new one of `color` at the barrel.
    void Reload(const engine::Color& color);
    // Launches the loaded ball with `force` as an impulse (mass 1: the launch velocity).
    void Fire(const engine::Vec3& force);
    // Turns the current ball into a rainbow ball; true when it changed.
    bool UseItem();
    // Gives the loaded ball the colour aid's mark for its colour (none while the aid is off).
    void RefreshMark();
    // Sounds "Audios/miss": a fired ball went without breaking anything.
    void PlayMissSound();

    static constexpr const char* kFireSound = "Audios/fire";
    static constexpr const char* kMissSound = "Audios/miss";

private:
    void PlayOneShot(std::shared_ptr<engine::AudioClip>& clip, const char* path);

    std::shared_ptr<engine::AudioClip> _fireClip;
    std::shared_ptr<engine::AudioClip> _missClip;
};
