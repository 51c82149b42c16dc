#pragma once
// One collider as the physics scene holds it: its Bullet shape, its place in
// an actor, and what the scene last read of its object, to notice changes.
#include <LinearMath/btTransform.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/physics/ColliderGeometry.h"

class btCollisionShape;

namespace engine {

class Collider;
class MeshShapeData;
class PhysicsActor;
class PhysicsScene;
class SceneObject;

class PhysicsMember {
public:
    PhysicsMember();
    ~PhysicsMember();

    // Read at every step for every collider: kept together at the front.
    // None once the collider has left the world; the member is then removed
    // at the next flush and skipped until then.
    Collider* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's object
    // What was read at binding: `depth` parent steps lead from the object to
    // the actor's frame (`chain` holds them, `parent` the first).
    const SceneObject* parent = nullptr;
    int depth = 0;
    bool expectRoot = false;        // the frame is the object because it had no parent
    int layer = 0;
    int listIndex = -1;             // in the scene's member list
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale;

    PhysicsScene* scene = nullptr;
    ObjectId colliderId;
    ObjectId bodyId;                // the body this collider belongs to, if any
    PhysicsActor* actor = nullptr;
    int childIndex = -1;            // in the actor's compound

    // Shape, in world units.
    ColliderKind kind = ColliderKind::Box;
    bool trigger = false;
    bool concave = false;           // a non-convex mesh
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<MeshShapeData> mesh;
    Vec3 halfExtents;               // box
    float radius = 0;               // sphere
    Vec3 meshScale{1, 1, 1};        // mesh
    btTransform local;              // shape pose in the actor's frame

    std::vector<const SceneObject*> chain;
    Vec3 relativePosition;          // depth >= 2 only
    Quat relativeRotation;
    Vec3 worldScale;
};

}  // namespace engine
