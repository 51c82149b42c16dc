/*
 * Ties one Bullet scene to one engine and forwards the public calls to it. Worlds() holds the
 * engine and world pairs that the constructor and destructor keep up to date, and Current() looks
 * up the running engine there. The ray and box queries flush the scene first, so that queued
 * changes are built before anything is tested, then hand the work to a RayCaster or ShapeQueries
 * made for that one call.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RayCaster.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {
namespace {

// Raw pointers in the order the worlds were made; a world adds its own entry and takes it out when
// destroyed.
std::vector<std::pair<const Engine*, PhysicsWorld*>>& Worlds() {
    static std::vector<std::pair<const Engine*, PhysicsWorld*>> worlds;
    return worlds;
}

// False for a ray that can meet nothing: no direction or no length. The
// trajectory preview casts such a ray for its first point, so it is quiet.
bool PrepareRay(const Vec3& direction, float maxDistance, Vec3& unit) {
    const float length = direction.Magnitude();
    // Written as negated comparisons so that NaN fails them too. An infinite maxDistance passes;
    // the caster cuts it to the bounds of the world.
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return false;
    unit = direction / length;
    return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsSettings& settings) : _engine(&engine) {
    for (const auto& [e, w] : Worlds())
        if (e == &engine) Log::Error("A second physics world for one engine; the first stays current");
    Worlds().emplace_back(&engine, this);
    _scene = std::make_unique<PhysicsScene>(engine, settings);
    // Added last, once _scene exists, because Simulate uses it without a check.
    engine.AddModule(*this);
}

PhysicsWorld::~PhysicsWorld() {
    // The engine is touched only while it is still the running one.
    if (Engine::TryGet() == _engine) _engine->RemoveModule(*this);
    _scene.reset();
    // Erased after the scene is gone, so the entry is still in the table during the scene's
    // teardown.
    std::erase_if(Worlds(), [this](const auto& entry) { return entry.second == this; });
}

PhysicsWorld* PhysicsWorld::Current() {
    const Engine* engine = Engine::TryGet();
    if (!engine) return nullptr;
    // The first match wins, so with two worlds for one engine the older is returned until it is
    // destroyed.
    for (const auto& [e, w] : Worlds())
        if (e == engine) return w;
    return nullptr;
}

Vec3 PhysicsWorld::Gravity() const { return _scene->Settings().gravity; }
void PhysicsWorld::SetGravity(const Vec3& gravity) { _scene->SetGravity(gravity); }
const PhysicsSettings& PhysicsWorld::Settings() const { return _scene->Settings(); }

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    _scene->SetLayersCollide(layerA, layerB, collide);
}
bool PhysicsWorld::LayersCollide(int layerA, int layerB) const { return _scene->LayersCollide(layerA, layerB); }

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, TriggerQuery triggers) {
    // Cleared before any early return, so a miss leaves a default hit and not the caller's old
    // one.
    hit = {};
    Vec3 unit;
    if (!PrepareRay(direction, maxDistance, unit)) return false;
    _scene->Flush();
    std::vector<RaycastHit> hits;
    RayCaster::Query q{origin, unit, maxDistance, mask, triggers == TriggerQuery::Ignore,
                       _scene->Settings().queriesHitBackfaces, true};
    // The last query field asks for the nearest hit only, so hits holds one entry at most.
    // Distances are in world units because unit has length one: direction (0,0,2) with maxDistance
    // 5 reaches 5 units, not 10.
    RayCaster(*_scene).Cast(q, hits);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, TriggerQuery triggers) {
    std::vector<RaycastHit> hits;
    Vec3 unit;
    if (!PrepareRay(direction, maxDistance, unit)) return hits;
    _scene->Flush();
    RayCaster::Query q{origin, unit, maxDistance, mask, triggers == TriggerQuery::Ignore,
                       _scene->Settings().queriesHitBackfaces, false};
    RayCaster(*_scene).Cast(q, hits);
    // The caster adds hits in the order its trees visit them; the stable sort keeps that order
    // among equal distances.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                                                LayerMask mask, TriggerQuery triggers) {
    _scene->Flush();
    return ShapeQueries(*_scene).OverlapBox(center, halfExtents, rotation, mask, triggers == TriggerQuery::Ignore);
}

bool PhysicsWorld::ComputePenetration(const Collider& a, const Vec3& positionA, const Quat& rotationA,
                                      const Collider& b, const Vec3& positionB, const Quat& rotationB,
                                      Vec3& direction, float& distance) {
    // No flush here, unlike the other queries: the caller gives both poses.
    return ShapeQueries(*_scene).ComputePenetration(a, positionA, rotationA, b, positionB, rotationB, direction,
                                                     distance);
}

void PhysicsWorld::SyncTransforms() { _scene->SyncTransforms(); }
void PhysicsWorld::ApplyPendingChanges() { _scene->Flush(); }
PhysicsCounts PhysicsWorld::Counts() { return _scene->Counts(); }
void PhysicsWorld::Simulate(float stepSeconds) { _scene->Step(stepSeconds); }

}  // namespace engine
