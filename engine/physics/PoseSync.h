#pragma once
// The part of a PhysicsScene that runs every step: it reads the moves the
// game made to objects (queueing what must be rebuilt), and writes back the
// poses the simulation gave to dynamic bodies.
namespace engine {

class PhysicsActor;
class PhysicsMember;
class PhysicsScene;

class PoseSync {
public:
    explicit PoseSync(PhysicsScene& scene) : _scene(scene) {}

    // Queues changes only; actors stay put until the flush after.
    // `outsideStep`: called between steps, so broadphase bounds are refreshed now.
    void SyncActors(bool outsideStep);
    void WriteBack();

private:
    void SyncGroup(PhysicsActor& actor, bool outsideStep);
    void SyncDynamic(PhysicsActor& actor, bool outsideStep);
    void CheckMember(PhysicsMember& member);

    PhysicsScene& _scene;
};

}  // namespace engine
