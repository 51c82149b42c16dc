#include "engine/physics/LayeredBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btAabbUtil2.h>

#include <bit>
#include <unordered_set>

#include "engine/physics/PhysicsActor.h"

namespace engine {
namespace {

// A flying piece keeps a tree volume stretched over this many steps of its
// motion, so it is moved in the tree and searched for pairs every few steps.
constexpr btScalar kLookAheadSteps = 3;

// The layers a body meets, as the pair filter will judge them.
LayerMask MeetsOf(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* a = o ? static_cast<const PhysicsActor*>(o->getUserPointer()) : nullptr;
    return a ? a->collideMask : Layers::kAllLayers;
}

bool IsSolitary(const btBroadphaseProxy* p) {
    return (p->m_collisionFilterGroup & LayeredBroadphase::kSolitaryGroup) != 0;
}

int LayerOf(const btBroadphaseProxy* p) { return (p->m_collisionFilterGroup >> 20) & 31; }

struct PairAdder final : btDbvt::ICollide {
    btOverlappingPairCache* pairs = nullptr;
    btBroadphaseProxy* self = nullptr;
    void Process(const btDbvtNode* n) override {
        auto* other = static_cast<btBroadphaseProxy*>(n->data);
        if (other != self) pairs->addOverlappingPair(self, other);
    }
};

struct RayForwarder final : btDbvt::ICollide {
    btBroadphaseRayCallback* callback = nullptr;
    void Process(const btDbvtNode* n) override { callback->process(static_cast<btBroadphaseProxy*>(n->data)); }
};

struct AabbForwarder final : btDbvt::ICollide {
    btBroadphaseAabbCallback* callback = nullptr;
    void Process(const btDbvtNode* n) override { callback->process(static_cast<btBroadphaseProxy*>(n->data)); }
};

}  // namespace

// A kept-apart body. The main broadphase's incremental pair cleanup reads
// `leaf->volume` of every pair's proxies, so it is a btDbvtProxy; until it
// is in a tree its leaf is `own`, holding its bounds.
struct LayeredBroadphase::Proxy : btDbvtProxy {
    using btDbvtProxy::btDbvtProxy;
    btDbvtNode own;
    int freshIndex = -1;  // in _fresh while not in a tree
};

LayeredBroadphase::LayeredBroadphase()
    : _pairs(std::make_unique<btHashedOverlappingPairCache>()),
      _main(std::make_unique<btDbvtBroadphase>(_pairs.get())) {}

LayeredBroadphase::~LayeredBroadphase() {
    // Normally empty by now: the world takes its bodies out first.
    struct Collect final : btDbvt::ICollide {
        std::vector<Proxy*>* out = nullptr;
        void Process(const btDbvtNode* n) override { out->push_back(static_cast<Proxy*>(n->data)); }
    };
    std::vector<Proxy*> left = _fresh;
    Collect collect;
    collect.out = &left;
    for (btDbvt& tree : _layerTrees)
        if (tree.m_root) btDbvt::enumLeaves(tree.m_root, collect);
    for (Proxy* p : left) _proxies.Recycle(p);
}

void LayeredBroadphase::SettleMemory() { _proxies.Settle(); }

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int group, int mask, btDispatcher* dispatcher) {
    if (!(group & kSolitaryGroup)) {
        btBroadphaseProxy* p = _main->createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
        if (_usedTrees & MeetsOf(p))
            FindPairs(p, static_cast<btDbvtProxy*>(p)->leaf->volume, MeetsOf(p), false);
        return p;
    }
    // Its tree place and pairs come at its first bounds update, which every
    // step makes before it looks at pairs (with the contact margin these
    // bounds lack, so the work would be done twice).
    Proxy* p = _proxies.Make(aabbMin, aabbMax, userPtr, group, mask);
    p->m_uniqueId = _nextId++;
    p->stage = 0;
    p->own.volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    p->own.parent = nullptr;
    p->own.childs[0] = p->own.childs[1] = nullptr;
    p->own.data = p;
    p->leaf = &p->own;
    p->freshIndex = static_cast<int>(_fresh.size());
    _fresh.push_back(p);
    return p;
}

void LayeredBroadphase::Unlist(Proxy* p) {
    const size_t i = static_cast<size_t>(p->freshIndex);
    _fresh[i] = _fresh.back();
    _fresh[i]->freshIndex = static_cast<int>(i);
    _fresh.pop_back();
    p->freshIndex = -1;
}

void LayeredBroadphase::Free(Proxy* p) {
    if (p->freshIndex >= 0)
        Unlist(p);
    else
        _layerTrees[static_cast<size_t>(LayerOf(p))].remove(p->leaf);
    _proxies.Recycle(p);
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!IsSolitary(proxy)) {
        _main->destroyProxy(proxy, dispatcher);
        return;
    }
    _pairs->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    Free(static_cast<Proxy*>(proxy));
}

void LayeredBroadphase::DestroyProxies(btBroadphaseProxy* const* proxies, int count, btDispatcher* dispatcher) {
    if (count == 0) return;
    const std::unordered_set<const btBroadphaseProxy*> dying(proxies, proxies + count);
    btBroadphasePairArray& pairs = _pairs->getOverlappingPairArray();
    for (int i = pairs.size() - 1; i >= 0; --i) {
        // Removing moves the last pair into the gap, which was looked at already.
        btBroadphasePair& pair = pairs[i];
        if (dying.count(pair.m_pProxy0) || dying.count(pair.m_pProxy1))
            _pairs->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
    }
    for (int i = 0; i < count; ++i) {
        if (IsSolitary(proxies[i]))
            Free(static_cast<Proxy*>(proxies[i]));
        else
            _main->destroyProxy(proxies[i], dispatcher);
    }
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    if (!IsSolitary(proxy)) {
        auto* p = static_cast<btDbvtProxy*>(proxy);
        const btDbvtNode* leafBefore = p->leaf;
        const btDbvtVolume before = p->leaf->volume;
        _main->setAabb(proxy, aabbMin, aabbMax, dispatcher);
        // The main broadphase finds pairs among its own bodies; those with
        // kept-apart ones are new only where its volume moved.
        if (_usedTrees && (p->leaf != leafBefore || NotEqual(p->leaf->volume, before))) {
            _moved = true;
            if (_usedTrees & MeetsOf(p)) FindPairs(p, p->leaf->volume, MeetsOf(p), false);
        }
        return;
    }
    auto* p = static_cast<Proxy*>(proxy);
    const int layer = LayerOf(p);
    btDbvt& tree = _layerTrees[static_cast<size_t>(layer)];
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    if (p->freshIndex >= 0) {
        Unlist(p);
        volume.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
        p->leaf = tree.insert(volume, p);
        _usedTrees |= Layers::MaskOf(layer);
    } else {
        const btVector3 travel = (aabbMin - p->m_aabbMin) * kLookAheadSteps;
        if (Intersect(p->leaf->volume, volume)) {
            if (!tree.update(p->leaf, volume, travel, gDbvtMargin)) {  // still inside its volume
                p->m_aabbMin = aabbMin;
                p->m_aabbMax = aabbMax;
                return;
            }
        } else {
            tree.update(p->leaf, volume);
        }
    }
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    _moved = true;
    FindPairs(p, p->leaf->volume, MeetsOf(p), true);
}

void LayeredBroadphase::FindPairs(btBroadphaseProxy* self, const btDbvtVolume& volume, LayerMask meets,
                                  bool searchMain) {
    PairAdder adder;
    adder.pairs = _pairs.get();
    adder.self = self;
    if (searchMain) {
        _main->m_sets[0].collideTVNoStackAlloc(_main->m_sets[0].m_root, volume, _stack, adder);
        _main->m_sets[1].collideTVNoStackAlloc(_main->m_sets[1].m_root, volume, _stack, adder);
    }
    // A layer tree is searched by bodies that meet its layer; its own bodies
    // never meet it, or they would not be in it.
    for (LayerMask trees = _usedTrees & meets; trees; trees &= trees - 1) {
        const btDbvt& tree = _layerTrees[static_cast<size_t>(std::countr_zero(trees))];
        if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, volume, _stack, adder);
    }
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& cb,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    _main->rayTest(rayFrom, rayTo, cb, aabbMin, aabbMax);
    RayForwarder forward;
    forward.callback = &cb;
    for (LayerMask trees = _usedTrees; trees; trees &= trees - 1) {
        const btDbvt& tree = _layerTrees[static_cast<size_t>(std::countr_zero(trees))];
        if (tree.m_root)
            tree.rayTestInternal(tree.m_root, rayFrom, rayTo, cb.m_rayDirectionInverse, cb.m_signs, cb.m_lambda_max,
                                 aabbMin, aabbMax, _stack, forward);
    }
    for (Proxy* p : _fresh) {
        btVector3 bounds[2] = {p->m_aabbMin - aabbMax, p->m_aabbMax - aabbMin};
        btScalar tmin = 1.0f;
        if (btRayAabb2(rayFrom, cb.m_rayDirectionInverse, cb.m_signs, bounds, tmin, 0.0f, cb.m_lambda_max))
            cb.process(p);
    }
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& cb) {
    _main->aabbTest(aabbMin, aabbMax, cb);
    AabbForwarder forward;
    forward.callback = &cb;
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (LayerMask trees = _usedTrees; trees; trees &= trees - 1) {
        const btDbvt& tree = _layerTrees[static_cast<size_t>(std::countr_zero(trees))];
        if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, volume, _stack, forward);
    }
    for (Proxy* p : _fresh)
        if (TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, aabbMin, aabbMax)) cb.process(p);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    _main->calculateOverlappingPairs(dispatcher);
    for (LayerMask trees = _usedTrees; trees; trees &= trees - 1) {
        btDbvt& tree = _layerTrees[static_cast<size_t>(std::countr_zero(trees))];
        tree.optimizeIncremental(1 + tree.m_leaves / 100);
    }
    if (!_moved) return;
    _moved = false;
    // Drop the pairs of kept-apart bodies that moved apart (from the back:
    // removing a pair moves the last one into its place).
    btBroadphasePairArray& pairs = _pairs->getOverlappingPairArray();
    for (int i = pairs.size() - 1; i >= 0; --i) {
        btBroadphasePair& pair = pairs[i];
        if (!IsSolitary(pair.m_pProxy0) && !IsSolitary(pair.m_pProxy1)) continue;
        const auto* a = static_cast<const btDbvtProxy*>(pair.m_pProxy0);
        const auto* b = static_cast<const btDbvtProxy*>(pair.m_pProxy1);
        if (!Intersect(a->leaf->volume, b->leaf->volume))
            _pairs->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
    }
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    _main->getBroadphaseAabb(aabbMin, aabbMax);
    bool any = _main->m_sets[0].m_root || _main->m_sets[1].m_root;
    auto grow = [&](const btVector3& lo, const btVector3& hi) {
        if (any) {
            aabbMin.setMin(lo);
            aabbMax.setMax(hi);
        } else {
            aabbMin = lo;
            aabbMax = hi;
            any = true;
        }
    };
    for (LayerMask trees = _usedTrees; trees; trees &= trees - 1) {
        const btDbvt& tree = _layerTrees[static_cast<size_t>(std::countr_zero(trees))];
        if (tree.m_root) grow(tree.m_root->volume.Mins(), tree.m_root->volume.Maxs());
    }
    for (const Proxy* p : _fresh) grow(p->m_aabbMin, p->m_aabbMax);
}

}  // namespace engine
