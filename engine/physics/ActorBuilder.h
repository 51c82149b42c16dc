#pragma once
// Builds a PhysicsScene actor's Bullet body from its members: one shape or a
// compound, trigger and layer filtering, mass and gravity, and its place in
// the Bullet world.
namespace engine {

class PhysicsActor;
class PhysicsScene;

class ActorBuilder {
public:
    explicit ActorBuilder(PhysicsScene& scene) : _scene(scene) {}

    void Rebuild(PhysicsActor& actor);

private:
    // True when pairs must be filtered anew.
    bool UpdateFilterData(PhysicsActor& actor);
    void ApplyMassAndGravity(PhysicsActor& actor);

    PhysicsScene& _scene;
};

}  // namespace engine
