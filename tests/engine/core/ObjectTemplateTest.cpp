/*
 * Builds trees of template nodes in code, copies them into a scene and checks the live objects
 * against the nodes. Components in a node carry a type and field values; references are given as
 * paths and are resolved once the whole copy exists, before any create hook runs. One test also
 * goes the other way, describing live objects as a template and copying that again. The component
 * type has to be registered first, since fields are looked up through it.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"

using namespace engine;
using test::Journal;

namespace {

// Looks itself up in the scene while being created: the whole copy must exist.
class Finder : public Component {
public:
    static constexpr const char* kTypeName = "Finder";
    int value = 0;
    Color tint;
    Ref<SceneObject> target;
    Ref<Finder> peer;
    // Set by OnCreate and not described as a field, so no template can fill it in.
    bool sawSibling = false;
    static void DescribeFields(ComponentTypeBuilder<Finder>& t) {
        // These names are the ones FindField looks up, and the overrides of a described copy are
        // expected in this order too.
        t.Field("value", &Finder::value).Field("tint", &Finder::tint).Field("target", &Finder::target).Field("peer", &Finder::peer);
    }
    void OnCreate() override {
        // True only where a test builds a root with a child b, and only if that child exists
        // before this hook runs.
        sawSibling = Engine::Get().Find("root/b") != nullptr;
        Journal().push_back("create " + Owner().Name());
    }
};

TemplateNode Node(std::string name) {
    TemplateNode n;
    n.name = std::move(name);
    return n;
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        // FinderWith needs the type for its field lookups, so it is registered before the test
        // body builds any node.
        type = &RegisterComponent<Finder>();
    }
    TemplateComponent FinderWith(int value, std::string targetPath = {}) {
        TemplateComponent c;
        c.type = type;
        c.fields.push_back({type->FindField("value"), FieldValue(value)});
        // Without a path both references stay out of the template, so nothing has to be resolved
        // for them.
        if (!targetPath.empty()) {
            c.fields.push_back({type->FindField("target"), FieldValue(ObjectPath{targetPath, false})});
            // The same path serves both fields: target takes the object found there, peer the
            // Finder on that object.
            c.fields.push_back({type->FindField("peer"), FieldValue(ObjectPath{targetPath, false})});
        }
        return c;
    }
    Engine engine;
    ComponentType* type = nullptr;
};

TEST_F(TemplateTest, CopyIsFindableBeforeCreateHooksWhichRunInTreeOrder) {
    TemplateNode root = Node("root");
    TemplateNode a = Node("a");
    // The path starts at the template's root, not at this node, and names a sibling that comes
    // later in the tree.
    a.components.push_back(FinderWith(1, "b"));
    TemplateNode b = Node("b");
    b.components.push_back(FinderWith(2));
    // The nodes are copied here, so they must be complete by now; later changes to a or b would
    // not reach the root.
    root.children = {a, b};
    ObjectTemplate tpl(root);

    SceneObject& copy = tpl.Instantiate();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create a", "create b"}));
    Finder* fa = copy.Find("a")->GetComponent<Finder>();
    ASSERT_NE(fa, nullptr);
    EXPECT_TRUE(fa->sawSibling);
    EXPECT_EQ(fa->value, 1);
    EXPECT_EQ(fa->target.Get(), copy.Find("b")) << "references resolve within the copy";
    EXPECT_EQ(fa->peer.Get(), copy.Find("b")->GetComponent<Finder>());
}

TEST_F(TemplateTest, InactiveNodesCopyInactiveWithoutActivation) {
    TemplateNode root = Node("root");
    TemplateNode hidden = Node("hidden");
    hidden.active = false;
    TemplateComponent rec;
    rec.type = &ComponentTypeOf<test::Recorder>();
    hidden.components.push_back(rec);
    root.children.push_back(hidden);
    ObjectTemplate tpl(root);
    SceneObject& copy = tpl.Instantiate();
    EXPECT_FALSE(copy.Find("hidden")->ActiveInHierarchy());
    // An inactive node still gets its create hook, but no activation.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create hidden"}));
}

TEST_F(TemplateTest, NestedCopiesWithOverrides) {
    TemplateNode voxel = Node("Voxel");
    voxel.components.push_back(FinderWith(7));
    voxel.children.push_back(Node("Cube_cell"));
    // Shared, because every nested copy below holds this template as its base.
    auto voxelTpl = std::make_shared<ObjectTemplate>(voxel);

    TemplateNode target = Node("Target");
    for (int i = 0; i < 3; ++i) {
        // Gets no name, components or children of its own: the name Voxel, the Finder and the
        // Cube_cell child all come from the base.
        TemplateNode copy;
        copy.base = voxelTpl;
        copy.position = {float(i), 0, 0};
        // Replaces the base's value of 7 in this copy alone, giving 100, 101 and 102.
        copy.overrides.push_back({"", type, type->FindField("value"), FieldValue(100 + i)});
        target.children.push_back(copy);
    }
    ObjectTemplate tpl(target);
    SceneObject& t = tpl.Instantiate();
    ASSERT_EQ(t.ChildCount(), 3);
    EXPECT_EQ(t.Child(2).Name(), "Voxel");
    EXPECT_EQ(t.Child(2).LocalPosition().x, 2.0f);
    EXPECT_EQ(t.Child(2).GetComponent<Finder>()->value, 102);
    EXPECT_EQ(t.Child(1).ChildCount(), 1);
    EXPECT_EQ(t.Child(1).SourceTemplate(), voxelTpl);
    // The Target itself and three copies of two objects each, Voxel and Cube_cell: 1 + 3 * 2 = 7.
    EXPECT_EQ(tpl.ObjectCount(), 7u);

    // Described again, the copies stay nested with just their differences.
    t.Child(0).GetComponent<Finder>()->tint = Color(1, 0, 0, 1);
    auto described = ObjectTemplate::FromObject(t);
    const TemplateNode& d0 = described->Root().children[0];
    ASSERT_EQ(d0.base, voxelTpl);
    // Just the two fields that differ from the base: value, 100 against 7, and the tint changed
    // above.
    ASSERT_EQ(d0.overrides.size(), 2u);
    EXPECT_EQ(d0.overrides[0].field->name, "value");
    EXPECT_EQ(d0.overrides[1].field->name, "tint");

    // Copying the description must bring back both the tint changed on the live object and the
    // values set by the first template.
    SceneObject& again = described->Instantiate();
    EXPECT_EQ(again.Child(0).GetComponent<Finder>()->tint, Color(1, 0, 0, 1));
    EXPECT_EQ(again.Child(1).GetComponent<Finder>()->value, 101);
}

TEST_F(TemplateTest, BadReferenceIsLoggedAndLeftNone) {
    LogCapture log;
    TemplateNode root = Node("root");
    root.components.push_back(FinderWith(1, "missing"));
    ObjectTemplate tpl(root);
    SceneObject& copy = tpl.Instantiate();
    // One bad path doesn't stop the copy: the object and its Finder exist, only the reference is
    // none.
    EXPECT_FALSE(copy.GetComponent<Finder>()->target);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "resolves to nothing"));
}

TEST_F(TemplateTest, OneFaultRepeatedByManyCopiesIsToldOnceWithItsCount) {
    LogCapture log;
    TemplateNode root = Node("root");
    for (int i = 0; i < 200; ++i) {
        TemplateNode child = Node("cell");
        child.components.push_back(FinderWith(i, "missing"));
        root.children.push_back(child);
    }
    ObjectTemplate tpl(root);
    tpl.Instantiate();
    // Two fields (target and peer) fail on every copy: two faults, each told once and counted.
    EXPECT_EQ(log.Count(LogLevel::Error, "resolves to nothing"), 4);
    // 200 cells with two bad fields each make 400 failed lookups, but only one line per field
    // gives the total.
    EXPECT_EQ(log.Count(LogLevel::Error, "(200 times in all)"), 2);
}

TEST_F(TemplateTest, CopyAsChildTakesTransformRelativeToParent) {
    SceneObject& holder = engine.CreateObject("holder");
    holder.SetLocalPosition({0, 5, 0});
    TemplateNode root = Node("t");
    root.position = {1, 0, 0};
    ObjectTemplate tpl(root);
    SceneObject& copy = tpl.Instantiate(&holder);
    EXPECT_EQ(copy.Parent(), &holder);
    // The holder's (0, 5, 0) plus the node's own (1, 0, 0); these whole numbers are exact in
    // floating point, so a plain comparison will do.
    EXPECT_EQ(copy.Position(), Vec3(1, 5, 0));
}

}  // namespace
