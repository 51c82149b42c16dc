#pragma once
// Ray casts against the physics scene, walking Bullet's broadphase and each
// compound's child tree itself so that every hit names one collider: boxes
// and spheres are intersected exactly, convex hulls through Bullet, and
// non-convex meshes triangle by triangle (for the triangle and uv).
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <vector>

#include "engine/core/Vec3.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsActor;
class PhysicsMember;
class PhysicsScene;

class RayCaster {
public:
    struct Query {
        Vec3 origin;
        Vec3 direction;  // unit
        float maxDistance = 0;
        LayerMask mask = Layers::kAllLayers;
        bool ignoreTriggers = false;
        bool hitBackfaces = false;
        bool nearestOnly = true;
    };

    explicit RayCaster(PhysicsScene& scene) : _scene(scene) {}

    // Appends one hit per collider the ray enters (only the nearest when
    // asked); the hits come unsorted.
    void Cast(const Query& query, std::vector<RaycastHit>& hits);

    // Bullet's callbacks reach these.
    void TestActor(const PhysicsActor& actor);
    void TestMember(const PhysicsMember& member, const btTransform& pose);

private:
    bool HitBox(const PhysicsMember& m, const btTransform& pose, float& t, btVector3& normal) const;
    bool HitSphere(const PhysicsMember& m, const btTransform& pose, float& t, btVector3& normal) const;
    bool HitConvex(const PhysicsMember& m, const btTransform& pose, float& t, btVector3& normal) const;
    bool HitMesh(const PhysicsMember& m, const btTransform& pose, float& t, btVector3& normal, RaycastHit& hit) const;

    PhysicsScene& _scene;
    Query _query;
    btVector3 _from, _to, _dir;
    float _length = 0;
    float _nearest = 0;
    std::vector<RaycastHit>* _hits = nullptr;
    btAlignedObjectArray<const btDbvtNode*> _stack;
};

}  // namespace engine
