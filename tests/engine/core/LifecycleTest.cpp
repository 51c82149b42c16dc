/*
 * Checks when the engine creates, activates, runs and removes objects and components. Recorder
 * components write a line to a shared journal from each hook, and tests compare the whole journal,
 * so both the order and the absence of calls count. Creation and activation show up at once, while
 * first-frame and frame hooks need StepFrame, and Destroy completes at the end of a frame. Later
 * tests cover world poses, lookup by name, references that outlive their object, the reuse of ids
 * and immediate destruction.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

using namespace engine;
using test::Journal;
using test::Recorder;

class LifecycleTest : public ::testing::Test {
protected:
    // The journal is shared between tests, so lines left by an earlier one would break the exact
    // comparisons.
    void SetUp() override { Journal().clear(); }
    void StepFrame() { engine.RunFrame(1.0f / 60.0f); }
    // The create line, and the activate line if the parents are active, are in the journal before
    // this returns. Tests interested only in later hooks clear it afterwards.
    Recorder& Make(const std::string& name, SceneObject* parent = nullptr) {
        return engine.CreateObject(name, parent).AddComponent<Recorder>();
    }
    Engine engine;
};

TEST_F(LifecycleTest, CreateActivateThenFirstFrameBeforeFrame) {
    Make("a");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create a", "activate a"}));
    StepFrame();
    StepFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create a", "activate a", "first a", "frame a", "frame a"}));
}

// A component made during another's OnFrame starts in the next frame.
class Spawner : public Component {
public:
    static constexpr const char* kTypeName = "Spawner";
    // Limits the spawning to one object; without it each frame would add another and the journal
    // would keep growing.
    bool done = false;
    void OnFrame() override {
        if (done) return;
        done = true;
        Engine::Get().CreateObject("late").AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, CreatedDuringFramePhaseStartsNextFrame) {
    engine.CreateObject("spawner").AddComponent<Spawner>();
    StepFrame();
    // The new component was activated within the frame but gets neither its first-frame nor its
    // frame hook until the next one.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create late", "activate late"}));
    StepFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create late", "activate late", "first late", "frame late"}));
}

TEST_F(LifecycleTest, InactiveParentHoldsBackActivationAndFirstFrame) {
    SceneObject& parent = engine.CreateObject("parent");
    parent.SetActive(false);
    // The child's own flag is on, yet only its create hook runs; activation waits until the parent
    // is switched on.
    Make("child", &parent);
    StepFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create child"}));
    parent.SetActive(true);
    StepFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create child", "activate child", "first child", "frame child"}));
}

TEST_F(LifecycleTest, DeactivatedBeforeFirstFrameGetsItOnlyAfterReactivation) {
    Recorder& r = Make("a");
    r.Owner().SetActive(false);
    StepFrame();
    StepFrame();
    EXPECT_EQ(r.frames, 0);
    r.Owner().SetActive(true);
    StepFrame();
    // Activation is journalled twice but the first-frame hook once: it was still owed when the
    // object was switched off, and is paid in the first frame after it comes back.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create a", "activate a", "deactivate a", "activate a", "first a",
                                                   "frame a"}));
}

TEST_F(LifecycleTest, ActivationRules) {
    SceneObject& root = engine.CreateObject("root");
    SceneObject& child = engine.CreateObject("child", &root);
    SceneObject& grandchild = engine.CreateObject("grandchild", &child);
    struct Row {
        bool root, child;
        bool childActive, grandchildActive;
    } rows[] = {
        {true, true, true, true},
        {false, true, false, false},   // a parent's flag hides the whole subtree
        {true, false, false, false},
        {false, false, false, false},
    };
    // The rows act on the same three objects one after another, so both flags are set each time
    // and no row relies on the state the previous one left.
    for (const Row& r : rows) {
        root.SetActive(r.root);
        child.SetActive(r.child);
        EXPECT_EQ(child.ActiveInHierarchy(), r.childActive);
        EXPECT_EQ(grandchild.ActiveInHierarchy(), r.grandchildActive);
        EXPECT_TRUE(grandchild.ActiveSelf()) << "own flag stays as set";
    }
}

TEST_F(LifecycleTest, DeactivatingParentCallsHooksOnceForChangedObjects) {
    SceneObject& root = engine.CreateObject("root");
    Make("child", &root);
    Recorder& hidden = Make("hidden", &root);
    // Its own flag is off, so its state in the hierarchy does not change when the root is
    // switched, and it must add nothing to the journal either way.
    hidden.Owner().SetActive(false);
    Journal().clear();
    root.SetActive(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"deactivate child"}));
    root.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"deactivate child", "activate child"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    SceneObject& parent = engine.CreateObject("parent");
    Recorder& child = Make("child", &parent);
    Ref<SceneObject> parentRef(parent);
    Ref<Recorder> childRef(child);
    // Gets the first-frame hook out of the way, so that the journal cleared next shows only the
    // destruction.
    StepFrame();
    Journal().clear();

    // Only the parent is named; the child and its component must go with it, which is why the
    // references cover both levels.
    parent.Destroy();
    EXPECT_TRUE(parentRef) << "still readable until the frame ends";
    EXPECT_EQ(parent.ChildCount(), 1);
    EXPECT_EQ(engine.Roots().size(), 1u);
    StepFrame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(engine.Roots().empty());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"deactivate child", "destroyed child"}))
        << "no frame hook for an object on its way out, each hook once";
}

TEST_F(LifecycleTest, DestroyedChildLeavesParentCountAtEndOfFrame) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& a = engine.CreateObject("a", &parent);
    engine.CreateObject("b", &parent);
    a.Destroy();
    // A second request for the same object is harmless: the count still drops by just one, from 2
    // to 1.
    a.Destroy();
    EXPECT_EQ(parent.ChildCount(), 2);
    StepFrame();
    ASSERT_EQ(parent.ChildCount(), 1);
    EXPECT_EQ(parent.Child(0).Name(), "b");
}

TEST_F(LifecycleTest, DestroyingAComponentAlone) {
    Recorder& r = Make("a");
    Ref<Recorder> ref(r);
    // Removes the component and leaves its object in place, so the object is still a root but no
    // longer has a Recorder.
    engine.Destroy(r);
    StepFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Roots().size(), 1u);
    EXPECT_EQ(engine.Roots()[0]->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ComponentsRunInCreationOrder) {
    // The objects are named in reverse alphabetical order, so sorting by name would be caught.
    // Both first-frame hooks must run before either frame hook.
    Make("b").label = "first";
    Make("a").label = "second";
    Journal().clear();
    StepFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"first first", "first second", "frame first", "frame second"}));
}

TEST_F(LifecycleTest, ReparentKeepsWorldPose) {
    SceneObject& parent = engine.CreateObject("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quat::AngleAxis(90, Vec3::Up()));
    parent.SetLocalScale({2, 2, 2});
    SceneObject& child = engine.CreateObject("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    const Vec3 world = child.Position();
    // World x is the parent's 10 plus the child's offset of 1 times the scale of 2, so 12.
    EXPECT_NEAR(world.x, 12.0f, 1e-5f);  // +z turned to +x, scaled by 2
    child.SetParent(nullptr);
    EXPECT_NEAR(child.Position().x, 12.0f, 1e-5f);
    // With no parent left to supply the scale of 2, the child must carry it itself.
    EXPECT_NEAR(child.LocalScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(engine.Roots().size(), 2u);
}

TEST_F(LifecycleTest, FindByNameAndPath) {
    SceneObject& canvas = engine.CreateObject("Canvas");
    SceneObject& win = engine.CreateObject("Win", &canvas);
    engine.CreateObject("Defeat", &canvas).SetActive(false);
    EXPECT_EQ(engine.Find("Canvas/Win"), &win);
    // A bare name also finds an object below the root, without its path.
    EXPECT_EQ(engine.Find("Win"), &win);
    EXPECT_EQ(engine.Find("Canvas/Defeat"), nullptr) << "only active objects are found";
    EXPECT_EQ(engine.Find("Nothing"), nullptr);
}

TEST(RefAcrossEnginesTest, AReferenceKeptFromAnEarlierEngineReadsAsNone) {
    Ref<SceneObject> kept;
    {
        Engine first;
        kept = first.CreateObject("first");
        first.Clear();  // no hooks: nothing resets the kept reference
    }
    Engine second;
    // As the first object of its engine it may get the same id as the one kept refers to, so an id
    // alone would not tell the two apart.
    SceneObject& fresh = second.CreateObject("second");
    EXPECT_EQ(kept.Get(), nullptr) << "it would name " << fresh.Name();
}

// Ids freed at the end of a frame go in the order the objects were
// destroyed, whatever the heap's addresses: the ids later objects get, and
// with them the order of everything sorted by id, replay from a seed.
TEST_F(LifecycleTest, DestroyedObjectsFreeTheirIdsInDestroyOrderNotByAddress) {
    constexpr int kCount = 8;
    std::vector<SceneObject*> children;
    for (int i = 0; i < kCount; ++i) {
        SceneObject& parent = engine.CreateObject("parent " + std::to_string(i));
        children.push_back(&engine.CreateObject("child " + std::to_string(i), &parent));
    }
    // Copied before the frame, because the child pointers dangle once it has run.
    std::vector<ObjectId> ids;
    for (SceneObject* c : children) ids.push_back(c->Id());
    for (int i = kCount - 1; i >= 0; --i) children[static_cast<size_t>(i)]->Destroy();
    StepFrame();
    // The last destroyed (child 0) freed its id last: the next object takes it.
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(engine.CreateObject("new").Id().index, ids[static_cast<size_t>(i)].index) << "new object " << i;
}

// Destroys its target at once, from inside a frame.
class Replacer : public Component {
public:
    static constexpr const char* kTypeName = "Replacer";
    SceneObject* target = nullptr;
    bool stillThereInTheFrame = false;
    void OnFrame() override {
        if (!target) return;
        // Taken before the call, so the check afterwards goes through the reference and does not
        // touch the target itself.
        const Ref<SceneObject> t(*target);
        Engine::Get().DestroyNow(*target);
        stillThereInTheFrame = t.Get() != nullptr;
        // The target is gone by the next frame, so the pointer is dropped to keep a later OnFrame
        // from using it.
        target = nullptr;
    }
};

TEST_F(LifecycleTest, DestroyNowRemovesOnlyItsTreeAtOnceBetweenFrames) {
    SceneObject& tree = engine.CreateObject("tree");
    Make("leaf", &tree);
    SceneObject& leafAlone = engine.CreateObject("alone", &tree);
    SceneObject& other = engine.CreateObject("other");
    // Queued and also inside the tree removed below, so the end of the frame must cope with an
    // entry whose object has already gone.
    leafAlone.Destroy();  // queued on its own, inside the tree
    other.Destroy();      // queued outside it
    const Ref<SceneObject> treeRef(tree), otherRef(other);
    Journal().clear();
    engine.DestroyNow(tree);
    EXPECT_EQ(treeRef.Get(), nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"deactivate leaf", "destroyed leaf"})) << "hooks as for Destroy";
    EXPECT_NE(otherRef.Get(), nullptr) << "what else was queued keeps its end of frame";
    StepFrame();
    EXPECT_EQ(otherRef.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyNowInsideAFrameWaitsForTheFramesEnd) {
    SceneObject& target = engine.CreateObject("target");
    Make("leaf", &target);
    // Stands outside the target's tree, so r stays valid for reading the flag after the frame.
    Replacer& r = engine.CreateObject("replacer").AddComponent<Replacer>();
    r.target = &target;
    const Ref<SceneObject> ref(target);
    StepFrame();
    EXPECT_TRUE(r.stillThereInTheFrame);
    EXPECT_EQ(ref.Get(), nullptr);
}
