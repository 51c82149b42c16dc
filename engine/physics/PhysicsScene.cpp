/*
 * Keeps the Bullet world in line with the engine's colliders and rigid bodies. Reports from
 * components mostly just queue an id or mark an actor stale; Flush later turns the queues into
 * members, actors and Bullet bodies. Within a pass the order is orphans, bodies, colliders,
 * orphans again, actors, because each stage can queue work for the ones after it. Step flushes,
 * reads frame poses, flushes what that changed, simulates, then writes poses back and delivers
 * triggers. Components hold back pointers and flags (_member, _actor, _boundAs, _queued) that must
 * be reset whenever either side goes.
 */
#include "engine/physics/PhysicsScene.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentTypeOf.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTable.h"
#include "engine/physics/ActorPairFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMember.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SimulationWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Bounds the loop in Flush if stages keep queueing work for each other; what is left stays queued
// for the next Flush.
constexpr int kMaxFlushPasses = 8;

// An id queued by a component of type T names that component while it
// lives (the generation changes when it is removed).
template <typename T>
T* Lookup(ObjectId id) {
    // The cast is unchecked, so T must match the queue the id came from. Callers must handle null
    // for a component that is gone.
    return static_cast<T*>(ObjectTable::Current().Lookup(id));
}

// Type tests by the registered type, cheaper than dynamic_cast where a wave
// of debris asks them thousands of times.
RigidBody* AsBody(Component& c) {
    return &c.Type() == &ComponentTypeOf<RigidBody>() ? static_cast<RigidBody*>(&c) : nullptr;
}
Collider* AsCollider(Component& c) {
    const ComponentType* t = &c.Type();
    if (t == &ComponentTypeOf<BoxCollider>() || t == &ComponentTypeOf<SphereCollider>() ||
        t == &ComponentTypeOf<MeshCollider>())
        return static_cast<Collider*>(&c);
    // Catches collider classes the three comparisons above don't name.
    return dynamic_cast<Collider*>(&c);
}

}  // namespace

PhysicsScene::PhysicsScene(Engine& engine, const PhysicsSettings& settings) : _engine(engine), _settings(settings) {
    // All bits set: every layer pair collides until SetLayersCollide clears it.
    _layerMatrix.fill(Layers::kAllLayers);
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _broadphase = std::make_unique<LayeredBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<SimulationWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                               _configuration.get());
    _filter = std::make_unique<ActorPairFilter>();
    // The pair cache keeps a plain pointer to the filter, so the filter has to outlive the
    // broadphase.
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setGravity(ToBt(settings.gravity));
    // At least one iteration: a setting of 0 or -3 becomes 1.
    _world->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);

    // Components made before the world.
    for (RigidBody* b : engine.FindComponents<RigidBody>(false))
        if (b->_inWorld) BodyChanged(*b);
    for (Collider* c : engine.FindComponents<Collider>(false))
        if (c->_inWorld) ColliderChanged(*c);
}

PhysicsScene::~PhysicsScene() {
    // Components can outlive the scene, so their pointers into it are cleared before members and
    // actors are freed.
    for (auto& m : _members)
        if (m->collider) m->collider->_member = nullptr;
    std::vector<btRigidBody*> bodies;
    for (auto& a : _actors) {
        if (a->body) {
            SaveVelocity(*a);
            a->body->_actor = nullptr;
            a->body->_boundAs = 0;
        }
        if (a->inWorld) bodies.push_back(a->object.get());
    }
    // Dying bodies stay in the world until a RemoveBodies call, so they join this batch and are
    // freed only after it.
    for (auto& b : _dyingBodies) bodies.push_back(b.get());
    _world->RemoveBodies(bodies.data(), static_cast<int>(bodies.size()));
    _dyingBodies.clear();
    // The ids name components only while this world's engine runs.
    if (Engine::TryGet() == &_engine) {
        // A flag left set would make QueueCollider in a later scene return early, and the collider
        // would not get bound there.
        for (ObjectId id : _queuedColliders)
            if (Collider* c = Lookup<Collider>(id)) c->_queued = false;
        for (ObjectId id : _queuedBodies)
            if (RigidBody* b = Lookup<RigidBody>(id)) b->_queued = false;
    }
    // Actors go first because their Bullet bodies point at shapes held by members or the retired
    // list. The world goes before the solver, broadphase and dispatcher it was built on, and the
    // filter after the pair cache that points at it.
    _actors.clear();
    _members.clear();
    _retired.clear();
    _world.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _configuration.reset();
    _filter.reset();
}

PhysicsScene* PhysicsScene::Current() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->_scene.get() : nullptr;
}

// ---- Reports from the components -------------------------------------------

void PhysicsScene::QueueCollider(Collider& c) {
    if (c._queued) return;
    c._queued = true;
    // The id is stored rather than the pointer, so a collider removed before the flush looks up to
    // null instead of dangling.
    _queuedColliders.push_back(c.Id());
}

void PhysicsScene::ColliderChanged(Collider& c) { QueueCollider(c); }

void PhysicsScene::ColliderLeft(Collider& c) {
    if (c._member) Orphan(*c._member);
}

void PhysicsScene::ColliderDestroyed(Collider& c) {
    if (c._member) Orphan(*c._member);
}

void PhysicsScene::BodyChanged(RigidBody& b) {
    if (b._queued) return;
    b._queued = true;
    _queuedBodies.push_back(b.Id());
}

void PhysicsScene::BodyLeft(RigidBody& b) {
    // The body may be freed before the next flush: let go of it now.
    if (b._actor) {
        PhysicsActor& a = *b._actor;
        SaveVelocity(a);
        a.body = nullptr;
        b._actor = nullptr;
        // Without a body the actor counts as empty, and ApplyActors will destroy it.
        // ApplyColliders runs earlier in the pass, so the members are bound anew before that.
        QueueMembers(a);
        QueueActor(a);
    }
    // Also covers a kinematic body, which has no actor of its own but still decided how the
    // colliders below it were bound.
    if (b._boundAs != 0) {
        b._boundAs = 0;
        QueueSubtreeColliders(b.Owner(), &b);
    }
}

// Unlike BodyLeft, this neither saves the velocity nor walks the subtree; it only cuts the links
// between body and actor.
void PhysicsScene::BodyDestroyed(RigidBody& b) {
    if (b._actor) {
        PhysicsActor& a = *b._actor;
        a.body = nullptr;
        b._actor = nullptr;
        QueueMembers(a);
        QueueActor(a);
    }
}

void PhysicsScene::QueueMembers(PhysicsActor& a) {
    for (PhysicsMember* m : a.members)
        if (m->collider) QueueCollider(*m->collider);
}

void PhysicsScene::QueueActor(PhysicsActor& a) {
    // Set even when the actor is already listed: `queued` means it has an entry, `stale` that the
    // entry still calls for a rebuild.
    a.stale = true;
    if (a.queued) return;
    a.queued = true;
    _queuedActors.push_back(&a);
}

void PhysicsScene::QueueSubtreeColliders(SceneObject& root, const RigidBody* owner) {
    // The scratch vector is reused to save allocations, so this walk must not be entered again
    // from within itself. QueueCollider only appends an id, which keeps that true.
    std::vector<SceneObject*>& stack = _scratchObjects;
    stack.assign(1, &root);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // A child with its own body keeps its colliders.
        if (o != &root)
            if (RigidBody* b = BodyOn(*o); b && b != owner) continue;
        for (const auto& c : o->Components())
            if (Collider* col = AsCollider(*c); col && col->_inWorld) QueueCollider(*col);
        // A skipped object never gets here, so a nested body shields everything below it: with
        // root > A (own body) > B, neither A nor B is queued.
        for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(&o->Child(i));
    }
}

// A body awaiting destruction counts as absent, so NearestBody looks past it to the next one up.
RigidBody* PhysicsScene::BodyOn(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (RigidBody* b = AsBody(*c); b && b->_inWorld && !b->IsDestroyPending()) return b;
    return nullptr;
}

RigidBody* PhysicsScene::NearestBody(SceneObject& object) const {
    for (SceneObject* o = &object; o; o = o->Parent())
        if (RigidBody* b = BodyOn(*o)) return b;
    return nullptr;
}

// ---- Flush ---------------------------------------------------------------------

bool PhysicsScene::HasPendingWork() const {
    return !_queuedColliders.empty() || !_queuedBodies.empty() || !_queuedActors.empty() || !_orphans.empty();
}

void PhysicsScene::Flush() {
    // A nested call returns at once; whatever it wanted flushed is in the queues, and the outer
    // loop picks it up while passes remain.
    if (_flushing || !HasPendingWork()) return;
    _flushing = true;
    for (int pass = 0; pass < kMaxFlushPasses && HasPendingWork(); ++pass) {
        RemoveOrphans();
        ApplyBodies();
        ApplyColliders();
        // Drops members orphaned by the two stages above, so actors are not rebuilt around them.
        RemoveOrphans();
        ApplyActors();
    }
    // Every actor that pointed at a retired shape has been rebuilt by now,
    // unless the passes ran out.
    if (!HasPendingWork()) {
        // Boxes are handed to the pool, which leaves null entries behind; clear() then frees the
        // other shapes.
        for (auto& shape : _retired)
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) _boxMemory.Recycle(static_cast<btBoxShape*>(shape.release()));
        _retired.clear();
    }
    _flushing = false;
}

void PhysicsScene::RemoveOrphans() {
    // Swapping the list out lets the work below queue new entries without disturbing this loop.
    // The other Apply stages do the same.
    std::vector<PhysicsMember*> orphans;
    orphans.swap(_orphans);
    for (PhysicsMember* m : orphans) {
        // The actor lists its members by plain pointer, so the member leaves it before being
        // deleted.
        if (m->actor) Detach(*m);
        DeleteMember(*m);
    }
}

void PhysicsScene::ApplyBodies() {
    std::vector<ObjectId> ids;
    ids.swap(_queuedBodies);
    for (ObjectId id : ids) {
        RigidBody* b = Lookup<RigidBody>(id);
        if (!b) continue;
        b->_queued = false;
        const bool present = b->_inWorld && !b->IsDestroyPending();
        // 0 is no body, 1 kinematic, 2 dynamic; only 2 has an actor of its own. A dynamic body
        // made kinematic goes from 2 to 1: its actor is let go below and its colliders are queued
        // again.
        const int want = !present ? 0 : (b->_kinematic ? 1 : 2);
        const bool created = want == 2 && !b->_actor;
        if (created) DynamicActor(*b);
        if (want != 2 && b->_actor) {
            PhysicsActor& a = *b->_actor;
            SaveVelocity(a);
            a.body = nullptr;
            b->_actor = nullptr;
            QueueMembers(a);
            QueueActor(a);
        }
        if (b->_actor) QueueActor(*b->_actor);  // mass or gravity may have changed
        // A change of mass alone leaves `want` equal to `_boundAs`, so the subtree walk is
        // skipped.
        if (want != b->_boundAs) {
            b->_boundAs = want;
            QueueSubtreeColliders(b->Owner(), b);
        }
        // A wave of new pieces: bind each one's own colliders and build its
        // Bullet body now, while its objects are at hand, rather than in two
        // more sweeps. (Its entry in the actor list stays, and is passed
        // over unless the actor changes again.)
        if (created) {
            for (const auto& c : b->Owner().Components())
                if (Collider* col = AsCollider(*c); col && col->_queued) {
                    // The id stays in the queue; the cleared flag makes ApplyColliders pass over
                    // it. Colliders on child objects are still left to that stage.
                    col->_queued = false;
                    Bind(*col);
                }
            _builder.Rebuild(*b->_actor);
            b->_actor->stale = false;
        }
    }
}

void PhysicsScene::ApplyColliders() {
    std::vector<ObjectId> ids;
    ids.swap(_queuedColliders);
    for (ObjectId id : ids) {
        Collider* c = Lookup<Collider>(id);
        if (!c || !c->_queued) continue;  // gone, or bound with its body already
        c->_queued = false;
        Bind(*c);
    }
}

void PhysicsScene::ApplyActors() {
    std::vector<PhysicsActor*> actors;
    actors.swap(_queuedActors);
    for (PhysicsActor* a : actors) {
        a->queued = false;
        if (!a->stale) continue;
        a->stale = false;
        // A group exists for its members, a dynamic actor for its body, so a body without
        // colliders keeps its actor.
        const bool empty = a->kind == PhysicsActor::Kind::Group ? a->members.empty() : a->body == nullptr;
        if (empty)
            DestroyActor(*a);
        else
            _builder.Rebuild(*a);
    }
    // Removing the bodies in one call spares a pass over the pair cache for each. They are
    // recycled only once the world has let go of them.
    if (!_dyingBodies.empty()) {
        std::vector<btRigidBody*> bodies;
        for (auto& b : _dyingBodies) bodies.push_back(b.get());
        _world->RemoveBodies(bodies.data(), static_cast<int>(bodies.size()));
        for (auto& b : _dyingBodies) _bodyMemory.Recycle(b.release());
        _dyingBodies.clear();
    }
}

// ---- Every step -----------------------------------------------------------------

void PhysicsScene::Step(float seconds) {
    ++_stepCount;
    Flush();
    _poses.SyncActors(false);
    // Applies whatever reading the poses queued, so the simulation runs on rebuilt actors.
    Flush();
    // With zero substeps Bullet advances once by exactly `seconds`, with no accumulator or
    // interpolation.
    _world->stepSimulation(seconds, 0, seconds);
    _poses.WriteBack();
    _triggers.Collect(*_dispatcher);
    _triggers.Deliver();
    _bodyMemory.Settle();
    _boxMemory.Settle();
    _actorMemory.Settle();
    _memberMemory.Settle();
    _broadphase->SettleMemory();
}

void PhysicsScene::SyncTransforms() {
    Flush();
    _poses.SyncActors(true);
    Flush();
}




// ---- Settings and helpers -------------------------------------------------------

void PhysicsScene::SetGravity(const Vec3& gravity) {
    _settings.gravity = gravity;
    _world->setGravity(ToBt(gravity));
    // Bullet does not move sleeping bodies, so a resting one would ignore the new gravity until
    // something woke it.
    for (auto& a : _actors)
        if (a->IsDynamic() && a->object) a->object->activate(true);
}

void PhysicsScene::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) {
        Log::Error("Layer collision {0} - {1}: layers are 0..31", a, b);
        return;
    }
    // Both rows are written because LayersCollide reads only one. Turning off 8 and 9 clears bit 9
    // in row 8 and bit 8 in row 9.
    auto set = [&](int row, int column) {
        LayerMask& m = _layerMatrix[static_cast<size_t>(row)];
        m = collide ? (m | Layers::MaskOf(column)) : (m & ~Layers::MaskOf(column));
    };
    set(a, b);
    set(b, a);
    // Actors carry their own collide masks, so each is queued for a rebuild.
    for (auto& actor : _actors) QueueActor(*actor);
}

bool PhysicsScene::LayersCollide(int a, int b) const {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
    return (_layerMatrix[static_cast<size_t>(a)] & Layers::MaskOf(b)) != 0;
}

PhysicsCounts PhysicsScene::Counts() {
    // Queued changes are applied first, so colliders and bodies just added or removed are counted
    // correctly.
    Flush();
    PhysicsCounts out;
    for (const auto& m : _members)
        if (m->collider && m->actor) ++out.colliders;
    for (const auto& a : _actors)
        if (a->IsDynamic() && a->body) ++out.dynamicBodies;
    out.solverBodies = _world->getNumCollisionObjects();
    return out;
}

std::pair<Vec3, Vec3> PhysicsScene::KinematicVelocity(const RigidBody& body) {
    std::vector<Collider*> colliders;
    body.Owner().GetComponents(colliders);
    for (const Collider* c : colliders) {
        const PhysicsMember* m = c->_member;
        if (!m || !m->actor || !m->actor->object) continue;
        const btRigidBody& o = *m->actor->object;
        // The actor's origin may be a parent's, so the spin adds velocity at the body's position.
        // Spinning at (0, 2, 0) with an arm of (3, 0, 0) adds (0, 0, -6). The first collider with
        // a built actor decides.
        const btVector3 arm = ToBt(body.Owner().Position()) - o.getWorldTransform().getOrigin();
        return {FromBt(o.getLinearVelocity() + o.getAngularVelocity().cross(arm)), FromBt(o.getAngularVelocity())};
    }
    return {};
}

bool PhysicsScene::Visible(const PhysicsMember& m, LayerMask mask, bool ignoreTriggers) {
    // The collider is tested first because a member that has left stays until the next flush. The
    // layer is read from the object, not from the member's stored copy, so a change counts at
    // once.
    return m.collider && (Layers::MaskOf(m.object->Layer()) & mask) != 0 && !(ignoreTriggers && m.trigger) &&
           m.collider->Enabled() && !m.collider->IsDestroyPending();
}

}  // namespace engine
