#pragma once
// Bullet's dynamics world with removal of many bodies at once: taking one
// out walks every pair and every moving body, so a wave of debris ending in
// one frame would cost the square of its size.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

class LayeredBroadphase;

class SimulationWorld final : public btDiscreteDynamicsWorld {
public:
    SimulationWorld(btDispatcher* dispatcher, LayeredBroadphase* broadphase, btConstraintSolver* solver,
                    btCollisionConfiguration* configuration);

    // The bodies must be in this world and have no constraints.
    void RemoveBodies(btRigidBody* const* bodies, int count);

private:
    LayeredBroadphase* _layered;
};

}  // namespace engine
