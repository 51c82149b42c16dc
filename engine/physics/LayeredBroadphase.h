#pragma once
// Bullet's dynamic-tree broadphase, except for bodies on a layer that does
// not collide with itself (debris): those live in a tree per such layer and
// are only ever searched against the other bodies, never against each other.
// A burst of thousands of pieces that ignore one another then costs one tree
// update and one small search each every few steps, instead of a search
// through the crowd of pieces around each of them every step.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/physics/Layers.h"
#include "engine/physics/Recycler.h"

namespace engine {

class LayeredBroadphase final : public btBroadphaseInterface {
public:
    // Bodies added with this bit in their filter group (and their one layer
    // in bits 20..24) are kept apart.
    static constexpr int kSolitaryGroup = 1 << 29;
    static constexpr int SolitaryGroup(int layer) { return 1 | kSolitaryGroup | (layer << 20); }

    LayeredBroadphase();
    ~LayeredBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return _pairs.get(); }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return _pairs.get(); }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override { _main->resetPool(dispatcher); }
    void printStats() override {}

    // Removes many bodies at once: their pairs go in one pass over the pair
    // cache, where destroyProxy makes a pass for each.
    void DestroyProxies(btBroadphaseProxy* const* proxies, int count, btDispatcher* dispatcher);
    // Once a step: kept proxy memory no burst needed goes back (see Recycler).
    void SettleMemory();

private:
    struct Proxy;
    // Pairs for a volume that changed: `self` against the main trees and the
    // layer trees its layers meet.
    void FindPairs(btBroadphaseProxy* self, const btDbvtVolume& volume, LayerMask meets, bool searchMain);
    void Free(Proxy* p);
    void Unlist(Proxy* p);

    std::unique_ptr<btHashedOverlappingPairCache> _pairs;
    std::unique_ptr<btDbvtBroadphase> _main;
    std::array<btDbvt, Layers::kCount> _layerTrees;
    LayerMask _usedTrees = 0;
    // Kept-apart bodies made since the last step, not yet in a tree.
    std::vector<Proxy*> _fresh;
    Recycler<Proxy> _proxies;
    btAlignedObjectArray<const btDbvtNode*> _stack;
    int _nextId = 1 << 30;  // above the main broadphase's own ids
    bool _moved = false;
};

}  // namespace engine
