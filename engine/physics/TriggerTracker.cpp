/*
 * Turns Bullet's contact manifolds into one-time begin notifications for pairs of colliders where
 * at least one is a trigger. Collect compares the current contacts with the sorted set kept from
 * the previous call and queues new pairs; Deliver later resolves the queued ids and calls the
 * hooks. Pairs hold ids instead of pointers, so a collider that disappears between the two calls,
 * or during a hook, is looked up afresh or skipped.
 */
#include "engine/physics/TriggerTracker.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "engine/core/ObjectTable.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsMember.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

bool Less(const ObjectId& x, const ObjectId& y) {
    return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}

PhysicsActor* ActorOf(const btCollisionObject* o) { return static_cast<PhysicsActor*>(o->getUserPointer()); }

template <typename T>
T* Lookup(ObjectId id) {
    return dynamic_cast<T*>(ObjectTable::Current().Lookup(id));
}

}  // namespace

bool TriggerTracker::Pair::operator<(const Pair& o) const {
    if (a != o.a) return Less(a, o.a);
    return Less(b, o.b);
}

void TriggerTracker::Clear() {
    _touching.clear();
    _observed.clear();
    _began.clear();
}

void TriggerTracker::Collect(btCollisionDispatcher& dispatcher) {
    _observed.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // A manifold can exist for bodies that are merely near each other, so an empty one says
        // nothing about touching.
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const PhysicsActor* a0 = ActorOf(m->getBody0());
        const PhysicsActor* a1 = ActorOf(m->getBody1());
        if (!a0 || !a1 || (!a0->trigger && !a1->trigger)) continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const PhysicsMember* m0 = a0->MemberAt(p.m_index0);
            const PhysicsMember* m1 = a1->MemberAt(p.m_index1);
            if (!m0 || !m1 || !m0->collider || !m1->collider || (!m0->trigger && !m1->trigger)) continue;
            Pair pair{m0->colliderId, m1->colliderId};
            // Bullet may report the two bodies in either order; sorting the ids makes (7, 3) and
            // (3, 7) the same pair.
            if (Less(pair.b, pair.a)) std::swap(pair.a, pair.b);
            _observed.push_back({pair, p.getDistance()});
        }
    }
    std::sort(_observed.begin(), _observed.end(), [](const Observed& x, const Observed& y) {
        if (x.pair == y.pair) return x.distance < y.distance;
        return x.pair < y.pair;
    });

    // Each pair once, with its nearest point first.
    _next.clear();
    // With distances 0.01 and -0.002 for one pair, -0.002 sorts first and decides; the other is
    // skipped as a duplicate. A known pair stays at any distance, while a new one needs zero or
    // less. Walking in sorted order leaves _next sorted, which the next binary search depends on.
    for (size_t i = 0; i < _observed.size(); ++i) {
        if (i > 0 && _observed[i].pair == _observed[i - 1].pair) continue;
        const Observed& o = _observed[i];
        if (std::binary_search(_touching.begin(), _touching.end(), o.pair)) {
            _next.push_back(o.pair);
        } else if (o.distance <= 0.0f) {
            _next.push_back(o.pair);
            _began.push_back(o.pair);
        }
    }
    // Pairs not observed this time drop out here, so they can begin again later.
    _touching.swap(_next);
}

bool TriggerTracker::Alive(const Collider* c) {
    return c && c->IsActiveAndEnabled() && !c->IsDestroyPending() && !c->Owner().IsDestroyPending();
}

void TriggerTracker::Deliver() {
    std::vector<Pair> began;
    // Emptying the member first keeps the loop valid if a hook reaches this tracker again.
    began.swap(_began);
    for (const Pair& p : began) {
        Collider* a = Lookup<Collider>(p.a);
        Collider* b = Lookup<Collider>(p.b);
        if (!Alive(a) || !Alive(b)) continue;
        Notify(*a, *b);
        // The first side's hooks may have disabled or destroyed either collider.
        if (!Alive(a) || !Alive(b)) continue;
        Notify(*b, *a);
    }
}

void TriggerTracker::Notify(Collider& self, Collider& other) {
    SceneObject& object = self.Owner();
    NotifyObject(object, self, other);
    RigidBody* body = self.AttachedBody();
    // A body on another object, such as a parent, is told too; one on the same object was already
    // covered above.
    if (body && &body->Owner() != &object && Alive(&self) && Alive(&other))
        NotifyObject(body->Owner(), self, other);
}

void TriggerTracker::NotifyObject(SceneObject& object, Collider& self, Collider& other) {
    // Hooks may add or remove components: walk a snapshot by id.
    const size_t start = _components.size();
    for (const auto& c : object.Components()) _components.push_back(c->Id());
    const size_t end = _components.size();
    // Indexing survives reallocation if a nested call appends its own ids; that call trims back to
    // its own start.
    for (size_t i = start; i < end; ++i) {
        if (!Alive(&self) || !Alive(&other)) break;
        Component* c = Lookup<Component>(_components[i]);
        if (c && c->Enabled() && !c->IsDestroyPending()) c->OnTriggerBegin(other);
    }
    _components.resize(start);
}

}  // namespace engine
