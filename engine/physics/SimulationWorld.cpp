/*
 * Takes a batch of bodies out of the Bullet world in single passes: their proxies go to the
 * layered broadphase in one call, then the world's two body arrays are compacted in place, with a
 * hash set telling which entries to drop.
 */
#include "engine/physics/SimulationWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <unordered_set>
#include <vector>

#include "engine/physics/LayeredBroadphase.h"

namespace engine {

SimulationWorld::SimulationWorld(btDispatcher* dispatcher, LayeredBroadphase* broadphase, btConstraintSolver* solver,
                                 btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), _layered(broadphase) {}

void SimulationWorld::RemoveBodies(btRigidBody* const* bodies, int count) {
    if (count == 0) return;
    std::vector<btBroadphaseProxy*> proxies;
    proxies.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (btBroadphaseProxy* p = bodies[i]->getBroadphaseHandle()) proxies.push_back(p);
        bodies[i]->setBroadphaseHandle(nullptr);
    }
    _layered->DestroyProxies(proxies.data(), static_cast<int>(proxies.size()), m_dispatcher1);

    const std::unordered_set<const btCollisionObject*> dying(bodies, bodies + count);
    int kept = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (!dying.count(m_nonStaticRigidBodies[i])) m_nonStaticRigidBodies[kept++] = m_nonStaticRigidBodies[i];
    m_nonStaticRigidBodies.resize(kept);
    kept = 0;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (dying.count(o)) {
            o->setWorldArrayIndex(-1);
            continue;
        }
        // Bullet finds an object in this array by the index stored in it, so survivors are
        // renumbered as they move up: when slot 1 of three is removed, the object in slot 2 gets
        // index 1.
        o->setWorldArrayIndex(kept);
        m_collisionObjects[kept++] = o;
    }
    m_collisionObjects.resize(kept);
}

}  // namespace engine
