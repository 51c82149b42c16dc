/*
 * Finds what a ray hits by narrowing in stages: the broadphase picks actors, a compound's own tree
 * picks members, and each member gets a test for its shape. Cast stores the query, the ray and the
 * output vector in fields that the Bullet callbacks reach through the caster pointer, so one
 * RayCaster runs one cast at a time. The trees walk a slightly lengthened ray, and TestMember
 * holds the results to the real limit. Hits come out unsorted, or as a single nearest one if the
 * query asks for that. Queued scene changes are not applied here; the caller flushes first.
 */
#include "engine/physics/RayCaster.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ObjectTable.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/MeshShapeData.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsMember.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RayTriangle.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SimulationWorld.h"

namespace engine {
namespace {

// Prepares a direction for Bullet's box tests, where signs[k] is 1 if the ray runs down axis k.
// Direction (0, -0.5, 1) gives inverse (BT_LARGE_FLOAT, -2, 1) and signs (0, 1, 0). The large
// finite value stands in for infinity, which would turn into NaN when multiplied by zero.
void SetupInverse(const btVector3& dir, btVector3& inverse, unsigned int signs[3]) {
    for (int k = 0; k < 3; ++k) {
        inverse[k] = dir[k] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[k];
        signs[k] = inverse[k] < 0.0f;
    }
}

// Distance along the ray at which it leaves the box, or a negative value
// when it never meets it.
float ExitDistance(const btVector3& o, const btVector3& d, const btVector3& lo, const btVector3& hi) {
    // Starting tmin at zero rules out boxes behind the origin. From x = 0 along +x, a box from 2
    // to 5 returns 5, and one from -5 to -2 gives tmax -2, below tmin, so -1.
    float tmin = 0.0f, tmax = std::numeric_limits<float>::max();
    for (int k = 0; k < 3; ++k) {
        // Parallel to this pair of faces: there is nothing to divide by, and the ray meets the box
        // only if its origin already lies between them.
        if (std::fabs(d[k]) < 1e-12f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return -1.0f;
            continue;
        }
        float t1 = (lo[k] - o[k]) / d[k], t2 = (hi[k] - o[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1.0f;
    }
    return tmax;
}

struct BroadphaseCallback final : btBroadphaseRayCallback {
    RayCaster* caster = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Bodies with no actor in their user pointer are passed over.
        if (const auto* a = static_cast<const PhysicsActor*>(o->getUserPointer())) caster->TestActor(*a);
        return true;
    }
};

struct ChildCallback final : btDbvt::ICollide {
    RayCaster* caster = nullptr;
    const PhysicsActor* actor = nullptr;
    const btTransform* pose = nullptr;
    void Process(const btDbvtNode* leaf) override {
        // A leaf of a compound's tree carries the child's index, which the actor maps to a member.
        // The member's local pose is relative to the actor, hence the product below.
        const PhysicsMember* m = actor->MemberAt(leaf->dataAsInt);
        if (m) caster->TestMember(*m, *pose * m->local);
    }
};

// Nearest triangle of a mesh along a ray in the mesh's own space, by the
// shared ray-triangle test; equally near triangles go to the lowest index,
// whatever order the tree visits them in.
struct TriangleCallback final : btTriangleCallback {
    Vec3 origin;     // mesh space
    Vec3 direction;  // mesh space: the world direction without rotation and scale
    float maxT = 0;  // world distance, which the mesh-space parameter equals
    bool backfaces = false;
    int triangle = -1;
    TriangleRayHit best;
    void processTriangle(btVector3* corners, int, int triangleIndex) override {
        TriangleRayHit h;
        if (!IntersectRayTriangle(origin, direction, maxT, FromBt(corners[0]), FromBt(corners[1]),
                                  FromBt(corners[2]), h))
            return;
        // Dropped before the distance comparison, so that a back face cannot hide a front face
        // behind it.
        if (!h.front && !backfaces) return;
        // If triangles 7 and 3 are both hit at t = 2, then 3 replaces 7 when it comes later, and 7
        // is refused when 3 came first.
        if (triangle >= 0 && (h.t > best.t || (h.t == best.t && triangleIndex > triangle))) return;
        best = h;
        triangle = triangleIndex;
    }
};

}  // namespace

// query.direction must have length one: the ray parameter is used as a world distance throughout,
// and HitSphere's quadratic leaves out the direction's squared length.
void RayCaster::Cast(const Query& query, std::vector<RaycastHit>& hits) {
    _query = query;
    _hits = &hits;
    _dir = ToBt(query.direction);
    _from = ToBt(query.origin);
    _nearest = std::numeric_limits<float>::max();
    btBroadphaseInterface& broadphase = *_scene.World().getBroadphase();

    // An endless ray ends where the world does, so distances stay precise.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    const float exit = ExitDistance(_from, _dir, lo, hi);
    if (exit < 0.0f) return;
    // A little beyond the end, so that a face exactly at the end survives the
    // trees' strict bounds tests; hits are held to maxDistance exactly.
    _length = std::min(query.maxDistance, exit) * 1.0001f + 1e-4f;
    // With maxDistance 10 and the world's end farther away, _length is 10.0011. The negated test
    // also stops a NaN.
    if (!(_length > 0.0f)) return;
    _to = _from + _dir * _length;

    BroadphaseCallback cb;
    cb.caster = this;
    SetupInverse(_dir, cb.m_rayDirectionInverse, cb.m_signs);
    cb.m_lambda_max = _length;
    broadphase.rayTest(_from, _to, cb);
}

void RayCaster::TestActor(const PhysicsActor& a) {
    // Cheap rejection of a whole actor by its layer bits and trigger flag; TestMember still asks
    // about each member.
    if (!a.object || (a.layerBits & _query.mask) == 0 || (_query.ignoreTriggers && a.trigger)) return;
    const btTransform& pose = a.object->getWorldTransform();
    if (!a.compound) {
        if (!a.members.empty()) TestMember(*a.members.front(), pose);
        return;
    }
    const btDbvt* tree = a.compound->getDynamicAabbTree();
    if (!tree) {
        for (const PhysicsMember* m : a.members) TestMember(*m, pose * m->local);
        return;
    }
    // The tree's bounds are in the compound's space, so the ray is taken there. The pose only
    // rotates and moves, so _length holds for the local ray too.
    const btTransform inverse = pose.inverse();
    const btVector3 from = inverse * _from;
    const btVector3 to = inverse * _to;
    const btVector3 dir = inverse.getBasis() * _dir;
    btVector3 dirInverse;
    unsigned int signs[3];
    SetupInverse(dir, dirInverse, signs);
    ChildCallback cb;
    cb.caster = this;
    cb.actor = &a;
    cb.pose = &pose;
    const btVector3 zero(0, 0, 0);
    // The two zero vectors widen the bounds by nothing, as a ray has no thickness.
    tree->rayTestInternal(tree->m_root, from, to, dirInverse, signs, _length, zero, zero, _stack, cb);
}

void RayCaster::TestMember(const PhysicsMember& m, const btTransform& pose) {
    if (!PhysicsScene::Visible(m, _query.mask, _query.ignoreTriggers)) return;
    float t = 0;
    btVector3 normal;
    RaycastHit hit;
    bool found = false;
    switch (m.kind) {
        case ColliderKind::Box: found = HitBox(m, pose, t, normal); break;
        case ColliderKind::Sphere: found = HitSphere(m, pose, t, normal); break;
        case ColliderKind::Mesh:
            found = m.concave ? HitMesh(m, pose, t, normal, hit) : HitConvex(m, pose, t, normal);
            break;
    }
    // The trees and HitConvex work on the lengthened ray, so a hit at 10.0005 can turn up for a
    // maxDistance of 10 and is dropped here.
    if (!found || t < 0.0f || t > _query.maxDistance) return;
    if (_query.nearestOnly) {
        // Hits found at 7, 4 and 6 leave only the one at 4. At equal distance the first found
        // stays.
        if (t >= _nearest) return;
        _nearest = t;
        _hits->clear();
    }
    hit.distance = t;
    hit.point = FromBt(_from + _dir * t);
    hit.normal = FromBt(normal);
    hit.collider = m.collider;
    // Looked up by id, so the body is null when the id finds no RigidBody.
    hit.body = dynamic_cast<RigidBody*>(ObjectTable::Current().Lookup(m.bodyId));
    _hits->push_back(hit);
}

bool RayCaster::HitBox(const PhysicsMember& m, const btTransform& pose, float& t, btVector3& normal) const {
    const btTransform inverse = pose.inverse();
    const btVector3 o = inverse * _from;
    const btVector3 d = inverse.getBasis() * _dir;
    const btVector3 h = ToBt(m.halfExtents);
    // Here tmin starts far below zero, unlike in ExitDistance, so that an origin inside the box
    // shows up as a negative entry distance.
    float tmin = -std::numeric_limits<float>::max(), tmax = std::numeric_limits<float>::max();
    int axis = -1;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(d[k]) < 1e-12f) {
            if (o[k] < -h[k] || o[k] > h[k]) return false;
            continue;
        }
        const float inv = 1.0f / d[k];
        float t1 = (-h[k] - o[k]) * inv, t2 = (h[k] - o[k]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The last slab entered decides the face. With half extents 1, from z = -5 along +z, the z
        // slab spans 4 to 6, so t is 4 and the normal is -z.
        if (t1 > tmin) {
            tmin = t1;
            axis = k;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // An origin inside the box (or a box behind it) is no hit.
    if (axis < 0 || tmin < 0.0f) return false;
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    normal = pose.getBasis() * n;
    t = tmin;
    return true;
}

bool RayCaster::HitSphere(const PhysicsMember& m, const btTransform& pose, float& t, btVector3& normal) const {
    const btVector3 oc = _from - pose.getOrigin();
    const float b = oc.dot(_dir);
    const float c = oc.length2() - m.radius * m.radius;
    if (c < 0.0f) return false;  // origin inside
    // For a unit direction the hit solves t*t + 2*b*t + c = 0. Starting 5 from the centre of a
    // sphere of radius 1 and aiming at it, b is -5, c is 24, disc is 1 and t is 4.
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    // Both the sphere and its near root lie behind the origin.
    if (t < 0.0f) return false;
    normal = (oc + _dir * t) / m.radius;
    return true;
}

bool RayCaster::HitConvex(const PhysicsMember& m, const btTransform& pose, float& t, btVector3& normal) const {
    btCollisionWorld::ClosestRayResultCallback cb(_from, _to);
    const btTransform from(btQuaternion::getIdentity(), _from), to(btQuaternion::getIdentity(), _to);
    // Tests this member's shape alone at its own pose, even if its actor is a compound; the
    // actor's object is only what the callback reports.
    btCollisionWorld::rayTestSingle(from, to, m.actor->object.get(), m.shape.get(), pose, cb);
    // Bullet reports a ray that starts inside a hull at distance zero.
    if (!cb.hasHit() || cb.m_closestHitFraction <= 1e-6f) return false;
    // The fraction is of the lengthened ray from _from to _to, so it scales by _length and not by
    // maxDistance.
    t = cb.m_closestHitFraction * _length;
    normal = cb.m_hitNormalWorld;
    return true;
}

bool RayCaster::HitMesh(const PhysicsMember& m, const btTransform& pose, float& t, btVector3& normal,
                        RaycastHit& hit) const {
    const btVector3 scale = ToBt(m.meshScale);
    const btTransform inverse = pose.inverse();
    // Dividing by the scale takes the ray to the unscaled mesh instead of scaling its triangles.
    // The direction is divided too and not normalized, so t stays a world distance: at scale 2, a
    // triangle 3 mesh units away is met by a direction of length 0.5 at t = 6.
    const btVector3 from = (inverse * _from) / scale;
    const btVector3 to = (inverse * _to) / scale;
    TriangleCallback cb;
    cb.origin = FromBt(from);
    cb.direction = FromBt((inverse.getBasis() * _dir) / scale);
    cb.maxT = _query.maxDistance;
    cb.backfaces = _query.hitBackfaces;
    // The segment only bounds the tree walk; the callback picks the triangle and checks it against
    // maxT.
    m.mesh->TriangleTree()->performRaycast(&cb, from, to);
    if (cb.triangle < 0) return false;
    t = cb.best.t;
    const btVector3 winding = (m.mesh->Corner(cb.triangle, 1) - m.mesh->Corner(cb.triangle, 0))
                                  .cross(m.mesh->Corner(cb.triangle, 2) - m.mesh->Corner(cb.triangle, 0));
    // Front faces wind clockwise: the winding normal points inwards.
    btVector3 outward = pose.getBasis() * (-winding / scale);
    // Normals are divided by the scale, not multiplied, to stay at right angles to a stretched
    // face: (1,1,0) under scale (2,1,1) becomes (0.5,1,0). That changes the length, so it is
    // normalized here.
    outward.safeNormalize();
    // A back face hit gets the flipped normal, on the side the ray came from.
    normal = cb.best.front ? outward : -outward;
    hit.triangleIndex = cb.triangle;
    hit.barycentric = cb.best.barycentric;
    hit.textureCoord = m.mesh->UvAt(cb.triangle, ToBt(cb.best.barycentric));
    return true;
}

}  // namespace engine
