#pragma once
// One Bullet body of the physics scene. A group actor takes the pose of its
// frame object every step and holds colliders that move with that frame:
// kinematic bodies and static colliders under one parent (split by trigger
// flag, layer and region), a dynamic body's triggers (its frame is the
// body's object), or one collider alone. A dynamic actor is one RigidBody's
// solid colliders and drives its object. Members are its colliders; in a
// compound actor member i is the compound's child i.
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Layers.h"

namespace engine {

class PhysicsMember;
class PhysicsScene;
class RigidBody;
class SceneObject;

struct ActorKey {
    ObjectId frame;
    ObjectId single;  // a collider alone in its actor, else none
    std::int32_t cx = 0, cy = 0, cz = 0;
    std::int8_t cellExponent = 0;
    bool trigger = false;
    std::uint8_t layer = 0;
    bool operator==(const ActorKey&) const = default;
};

struct ActorKeyHash {
    size_t operator()(const ActorKey& k) const {
        std::uint64_t h = (std::uint64_t{k.frame.index} << 32) ^ k.frame.generation;
        auto mix = [&h](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix((std::uint64_t{k.single.index} << 32) ^ k.single.generation);
        mix(static_cast<std::uint32_t>(k.cx));
        mix(static_cast<std::uint32_t>(k.cy));
        mix(static_cast<std::uint32_t>(k.cz));
        mix((static_cast<std::uint64_t>(static_cast<std::uint8_t>(k.cellExponent)) << 16) |
            (std::uint64_t{k.trigger} << 8) | k.layer);
        return static_cast<size_t>(h);
    }
};

class PhysicsActor {
public:
    enum class Kind { Group, Dynamic };

    PhysicsActor();
    ~PhysicsActor();

    PhysicsScene* scene = nullptr;
    Kind kind = Kind::Group;
    ActorKey key;                 // groups
    RigidBody* body = nullptr;    // dynamic; none once the body has left
    SceneObject* frame = nullptr; // valid while `frameId` looks up to it
    ObjectId frameId;
    std::vector<PhysicsMember*> members;
    int listIndex = -1;

    std::unique_ptr<btRigidBody> object;
    std::unique_ptr<btCompoundShape> compound;  // none when one member's shape is used directly
    std::unique_ptr<btCollisionShape> emptyShape;
    bool inWorld = false;
    bool queued = false;          // has an entry in the scene's changed-actor list
    bool stale = false;           // changed since it was last rebuilt

    // Filtering, from the members.
    bool trigger = false;         // groups: every member is a trigger
    int solidCount = 0;
    LayerMask layerBits = 0;
    LayerMask collideMask = 0;

    // Frame pose as last read.
    std::uint32_t frameVersion = 0;
    bool poseRead = false;
    Vec3 framePosition;
    Quat frameRotation;
    Vec3 frameScale{1, 1, 1};
    // Dynamic: the pose last written to (or read from) the object.
    Vec3 writtenPosition;
    Quat writtenRotation;

    bool IsCompound() const { return compound != nullptr; }
    bool IsDynamic() const { return kind == Kind::Dynamic; }
    // The member a contact or query names by child index.
    PhysicsMember* MemberAt(int childIndex) const;
};

}  // namespace engine
