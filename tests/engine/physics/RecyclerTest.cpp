// Memory kept for the next burst of bodies: kept while bursts need it,
// handed back once a while passes without one, so one large break-up does
// not hold its memory for the rest of the game.
#include <LinearMath/btAlignedAllocator.h>
#include <malloc.h>

#include <cstdlib>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Recycler.h"

using namespace engine;

namespace {

// Counts the instances whose memory is held, live or kept.
struct Counted {
    static inline int held = 0;
    static inline int taken = 0;  // allocations ever made
    int value = 0;
    explicit Counted(int v = 0) : value(v) {}
    static void* operator new(size_t size) {
        ++held;
        ++taken;
        return ::operator new(size);
    }
    static void operator delete(void* p) {
        --held;
        ::operator delete(p);
    }
};

struct RecyclerTest : ::testing::Test {
    void SetUp() override { Counted::held = Counted::taken = 0; }
    // One burst: `n` objects made, then all ended.
    static void Burst(Recycler<Counted>& r, int n) {
        std::vector<Counted*> live;
        for (int i = 0; i < n; ++i) live.push_back(r.Make(i));
        for (Counted* c : live) r.Recycle(c);
    }
    static void Settle(Recycler<Counted>& r, int calls) {
        for (int i = 0; i < calls; ++i) r.Settle();
    }
};

TEST_F(RecyclerTest, KeepsMemoryWhileBurstsNeedItAndHandsItBackAfterAQuietWhile) {
    Recycler<Counted> r;
    Burst(r, 100);
    EXPECT_EQ(Counted::held, 100);
    // A burst as large, every few steps: the kept memory serves each, nothing new is taken.
    for (int step = 0; step < 5 * Recycler<Counted>::kWindow; ++step) {
        if (step % 30 == 0) Burst(r, 100);
        r.Settle();
    }
    EXPECT_EQ(Counted::taken, 100);
    EXPECT_EQ(r.Kept(), 100u);
    // Quiet: within two windows all of it has gone back.
    Settle(r, 2 * Recycler<Counted>::kWindow);
    EXPECT_EQ(Counted::held, 0);
    EXPECT_EQ(r.Kept(), 0u);
    // And a later burst still works.
    Counted* c = r.Make(7);
    EXPECT_EQ(c->value, 7);
    r.Recycle(c);
}

TEST_F(RecyclerTest, HandsBackOnlyWhatTheWindowDidNotNeed) {
    Recycler<Counted> r;
    Burst(r, 100);
    Settle(r, Recycler<Counted>::kWindow);  // a window starts with 100 kept
    // The bursts of the next window need 30 at most.
    for (int step = 0; step < Recycler<Counted>::kWindow; ++step) {
        if (step % 40 == 0) Burst(r, 30);
        r.Settle();
    }
    EXPECT_EQ(Counted::held, 30);
    EXPECT_EQ(r.Kept(), 30u);
}

// Bullet's aligned allocations (bodies, box shapes, broadphase proxies),
// counted in bytes while a test runs.
long long gBulletBytes = 0;
void* CountingAlloc(size_t size) {
    void* p = std::malloc(size);
    if (p) gBulletBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void CountingFree(void* p) {
    if (p) gBulletBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

class PhysicsMemoryTest : public ::testing::Test, public test::PhysicsFixture {
protected:
    PhysicsMemoryTest() { btAlignedAllocSetCustom(CountingAlloc, CountingFree); }
    ~PhysicsMemoryTest() override {
        world.reset();
        btAlignedAllocSetCustom(nullptr, nullptr);
    }
};

TEST_F(PhysicsMemoryTest, ABurstOfDebrisHandsItsMemoryBackOnceItIsOver) {
    Steps(2);
    const long long before = gBulletBytes;
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < 400; ++i) {
        SceneObject& piece = SpawnBox("piece", {static_cast<float>(i % 20) * 2, 0, static_cast<float>(i / 20) * 2});
        piece.AddComponent<RigidBody>().SetUseGravity(false);
        pieces.push_back(&piece);
    }
    Steps(2);
    const long long during = gBulletBytes - before;
    ASSERT_GT(during, 400 * 200);  // a body alone is larger than that
    for (SceneObject* p : pieces) engine.Destroy(*p);
    Steps(2);
    // Kept for a burst that may follow at once...
    EXPECT_GT(gBulletBytes - before, during / 2);
    // ...and handed back once none has for a while.
    Steps(2 * Recycler<int>::kWindow + 2);
    EXPECT_LT(gBulletBytes - before, during / 3);
}

}  // namespace
