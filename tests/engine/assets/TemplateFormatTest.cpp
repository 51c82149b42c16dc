/*
 * Checks that object trees, template copies and scenes survive being written as JSON and read
 * back. The tests build live objects or start from literal JSON, pass them through TemplateWriter
 * and TemplateReader, instantiate the result and compare it with the source by its Dump text or by
 * pointer. The fixture registers the test components and layer names first, because the JSON
 * refers to both by name. Further tests cover a copy that cannot be written and numbers at the
 * edges of float range.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TempAssets.h"
#include "TestComponents.h"
#include "TreeDump.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/TemplateWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;
using test::Dump;
using test::Piece;
using test::Probe;
using test::Tint;

namespace {

// The layer name maps to number 8 through the installed test layers, and the single scale number
// is read as 0.5 on all three axes. Tint.index and Piece.shrink are left out here, so a copy that
// sets them differs from its template.
constexpr const char* kVoxelTemplate = R"({
  "name": "Voxel",
  "layer": "Enemy",
  "scale": 0.5,
  "components": [
    {"type": "Tint", "fields": {"color": [1, 1, 1, 1]}}
  ],
  "children": [
    {"name": "Cube_cell", "components": [{"type": "Piece"}]},
    {"name": "Cube_cell.001", "components": [{"type": "Piece"}]},
    {"name": "Cube_cell.002", "components": [{"type": "Piece"}]},
    {"name": "Cube_cell.003", "components": [{"type": "Piece"}]},
    {"name": "Cube_cell.004", "components": [{"type": "Piece"}]},
    {"name": "Cube_cell.005", "components": [{"type": "Piece"}]},
    {"name": "Cube_cell.006", "components": [{"type": "Piece"}]}
  ]
}
)";

class TemplateFormatTest : public ::testing::Test {
protected:
    // Types and layers are registered before any test loads the voxel template, which names Tint,
    // Piece and "Enemy".
    void SetUp() override {
        test::RegisterTestComponents();
        test::InstallTestLayers();
        assets.Write("Templates/Voxel.json", kVoxelTemplate);
        assets.Write("Data/StageData.json", R"({"stages": []})");
    }

    // Takes a resource path without extension: ".json" is added for the write under the temporary
    // root, while the load uses the bare path. A failed write is reported but does not end the
    // test, so callers assert that the result is not null.
    std::shared_ptr<ObjectTemplate> SaveAndLoad(const SceneObject& root, const std::string& path) {
        EXPECT_TRUE(TemplateWriter::SaveObject(root, assets.Root() / (path + ".json")));
        return Resources::Load<ObjectTemplate>(path);
    }

    // Counts lines that contain the text, not occurrences: two hits on one line count once. That
    // is what lets a count of 5 prove that five copies sit on five separate lines.
    static int CountLines(const std::string& text, const std::string& needle) {
        std::istringstream in(text);
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }

    Engine engine;
    test::TempAssets assets;
};

TEST_F(TemplateFormatTest, AnObjectTreeRoundTripsThroughAFile) {
    SceneObject& root = engine.CreateObject("Cannon");
    root.SetLayer(8);
    root.SetLocalPose({1, 2, 3}, Quat::Euler(10, 30, 0), {2, 2, 2});
    SceneObject& barrel = engine.CreateObject("Barrel", &root);
    SceneObject& tip = engine.CreateObject("Tip", &barrel);
    SceneObject& base = engine.CreateObject("Base", &root);
    base.SetLayer(3);
    Probe& tipProbe = tip.AddComponent<Probe>();
    tipProbe.count = 7;
    // The values are picked to strain the text form: quotes and a newline need escaping, 0.1f has
    // no exact binary form, and 1e-7f and 1e6f lie far apart in size.
    Probe& p = barrel.AddComponent<Probe>();
    p.flag = true;
    p.count = -3;
    p.speed = 0.1f;
    p.label = "a \"quoted\" label\n";
    p.size = {0.25f, 1e-7f};
    p.offset = {-1.5f, 0, 1e6f};
    p.cell = {-4, 0, 12};
    p.turn = Quat::AngleAxis(45, {1, 0, 0});
    p.tint = {0.2f, 0.4f, 0.6f, 0.5f};
    p.mode = test::ProbeMode::Burst;
    // Both references stay inside the saved tree, one to an object and one to a component, so they
    // can be written as paths and resolved again in the copy.
    p.target = &tip;
    p.peer = &tipProbe;
    p.data = Resources::Load<JsonAsset>("Data/StageData");
    p.counts = {1, 2, 3};
    p.points = {{0, 1, 2}, {3, 4, 5}};
    base.AddComponent<Tint>().color = {1, 0, 0, 1};
    barrel.SetActive(false);

    auto loaded = SaveAndLoad(root, "Templates/Cannon");
    ASSERT_NE(loaded, nullptr);
    SceneObject& copy = loaded->Instantiate();
    // Equal dumps show equal content but not which objects the references reach, so the checks
    // below compare pointers.
    EXPECT_EQ(Dump(copy), Dump(root));

    Probe* copied = copy.Find("Barrel")->GetComponent<Probe>();
    EXPECT_EQ(copied->target.Get(), copy.Find("Barrel/Tip")) << "references point into the copy";
    EXPECT_EQ(copied->peer.Get(), copy.Find("Barrel/Tip")->GetComponent<Probe>());
    EXPECT_EQ(copied->data, p.data) << "assets are shared through the cache";

    // Writing what was read gives the same text.
    std::string again;
    ASSERT_TRUE(TemplateWriter::Write(*loaded, again));
    // The comparison is on the exact text, so a change in key order, spacing or number formatting
    // between the two writes fails it.
    EXPECT_EQ(again, assets.Read("Templates/Cannon.json"));
}

TEST_F(TemplateFormatTest, ATargetOfVoxelCopiesKeepsOneLinePerVoxelAndReadsBack) {
    auto voxel = Resources::Load<ObjectTemplate>("Templates/Voxel");
    ASSERT_NE(voxel, nullptr);
    SceneObject& target = engine.CreateObject("Target");
    // Gives each copy its own position, colour and index; copy 4 gets x = 4, red 0.4 and index {4,
    // 0, -1}. The -1 keeps copy 0 from having an all-zero index, and the count of five
    // "Tint.index" lines below relies on every copy having a change to write.
    for (int i = 0; i < 5; ++i) {
        SceneObject& v = voxel->Instantiate(&target);
        v.SetLocalPosition({static_cast<float>(i), 0.5f, -1});
        Tint* tint = v.GetComponent<Tint>();
        tint->color = {0.1f * static_cast<float>(i), 0.5f, 1, 1};
        tint->index = {i, 0, -1};
    }
    // Changes below a copy's root and references within a copy.
    target.Child(1).Find("Cube_cell.003")->GetComponent<Piece>()->shrink = 0.25f;
    // The referenced cell belongs to the same copy as the Tint. After loading it must lead to copy
    // 2's own cell, not to the cell of that name in another copy.
    target.Child(2).GetComponent<Tint>()->piece = target.Child(2).Find("Cube_cell.002");

    auto loaded = SaveAndLoad(target, "Templates/Target");
    ASSERT_NE(loaded, nullptr);
    const std::string text = assets.Read("Templates/Target.json");
    EXPECT_EQ(CountLines(text, "\"template\": \"Templates/Voxel\""), 5);
    EXPECT_EQ(CountLines(text, "\"Tint.index\""), 5) << "each voxel's changes sit on its own line:\n" << text;
    // The key is the path below the copy's root, then component and field. The child name has a
    // dot of its own, so the key cannot be split at its first dot.
    EXPECT_EQ(CountLines(text, "\"Cube_cell.003/Piece.shrink\": 0.25"), 1) << text;

    SceneObject& copy = loaded->Instantiate();
    EXPECT_EQ(Dump(copy), Dump(target));
    EXPECT_EQ(copy.Child(2).GetComponent<Tint>()->piece.Get(), copy.Child(2).Find("Cube_cell.002"))
        << "a reference set on a copy is relative to that copy";
    // Nothing above sets layer or scale on the copies, so 8 and 0.5 can come only from the voxel
    // template.
    EXPECT_EQ(copy.Child(0).Layer(), 8) << "a copy keeps its template's layer and scale";
    EXPECT_EQ(copy.Child(0).LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(copy.Child(4).SourceTemplate(), voxel) << "the copies stay copies of the voxel template";
}

TEST_F(TemplateFormatTest, ASceneFileHoldsRootsThatReferToEachOtherByScenePath) {
    // The outer object stands for the scene itself: its three children become the roots.
    // "Canvas/Defeat" starts with a root's name, so the reference crosses from one root to
    // another.
    const std::string scene = R"({
  "name": "Game",
  "children": [
    {
      "name": "Canvas",
      "children": [
        {"name": "Win", "active": false},
        {"name": "Defeat", "active": false}
      ]
    },
    {
      "name": "Cannon",
      "position": [0, 1, -4],
      "rotation": [0, 90, 0],
      "components": [
        {"type": "Probe", "fields": {"target": "Canvas/Defeat", "counts": [4, 5]}}
      ]
    },
    {"template": "Templates/Voxel", "name": "Loose", "position": [2, 0, 0], "set": {"Tint.color": [0, 1, 0, 1]}}
  ]
}
)";
    // The text is parsed directly and no file is written under this name. The Scene kind is given
    // to the reader and the writer alike.
    TemplateReader reader("scenes/Game.json", TemplateFileKind::Scene);
    auto tpl = reader.Read(scene);
    ASSERT_NE(tpl, nullptr) << (reader.Errors().empty() ? "" : reader.Errors()[0]);
    const int id = engine.CreateScene("Game");
    std::vector<SceneObject*> roots = tpl->InstantiateRoots(id);
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->Name(), "Canvas");
    EXPECT_EQ(roots[0]->Parent(), nullptr);
    EXPECT_EQ(roots[1]->SceneId(), id);
    EXPECT_EQ(roots[1]->GetComponent<Probe>()->target.Get(), roots[0]->Find("Defeat"));
    EXPECT_EQ(roots[2]->GetComponent<Tint>()->color, (Color{0, 1, 0, 1}));
    // Three numbers are read as Euler angles, so [0, 90, 0] must match Quat::Euler(0, 90, 0); the
    // rotation cases further down give four numbers, the quaternion's components.
    const Quat r = roots[1]->LocalRotation();
    const Quat expected = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(r.y, expected.y, 1e-6f);
    EXPECT_NEAR(r.w, expected.w, 1e-6f);

    // Written and read again, the scene is the same.
    std::string written;
    // The hand-written text has its own layout, so the writer's first output serves as the
    // baseline for the second.
    ASSERT_TRUE(TemplateWriter::Write(*tpl, written, TemplateFileKind::Scene));
    auto reread = TemplateReader("scenes/Game.json", TemplateFileKind::Scene).Read(written);
    ASSERT_NE(reread, nullptr) << written;
    std::string writtenAgain;
    ASSERT_TRUE(TemplateWriter::Write(*reread, writtenAgain, TemplateFileKind::Scene));
    EXPECT_EQ(writtenAgain, written);
    std::vector<SceneObject*> again = reread->InstantiateRoots(engine.CreateScene("Game"));
    ASSERT_EQ(again.size(), roots.size());
    for (size_t i = 0; i < roots.size(); ++i) EXPECT_EQ(Dump(*again[i]), Dump(*roots[i]));
}

TEST_F(TemplateFormatTest, ACopyOfATemplateWithoutAResourcePathIsNotWritten) {
    // Built in memory rather than loaded, so a copy of it has no path that could stand under
    // "template" in the written file.
    auto made = std::make_shared<ObjectTemplate>();
    made->Root().name = "Made";
    SceneObject& root = engine.CreateObject("Root");
    made->Instantiate(&root);
    LogCapture log;
    EXPECT_FALSE(TemplateWriter::SaveObject(root, assets.Root() / "Templates/Root.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no resource path"));
    // The refusal must leave nothing behind, not even an empty or partial file.
    EXPECT_FALSE(std::filesystem::exists(assets.Root() / "Templates/Root.json"));
}

}  // namespace

namespace {

struct RotationCase {
    const char* text;
    Quat expected;  // after normalising
};

}  // namespace

// Components far from unit length are normalised without overflowing, so what is
// read is a unit rotation that writes and reads back as itself.
TEST_F(TemplateFormatTest, RotationsOfAnyLengthReadAsUnitRotationsThatWriteBack) {
    // Squaring 1e34 gives 1e68, past the float maximum of about 3.4e38, so a length computed
    // naively in float would be infinite. In the first case z becomes 5 / 1e34 = 5e-34; in the
    // second, two equal magnitudes each become 1/√2, about 0.7071.
    const RotationCase cases[] = {
        {"[1e34, 0, 5, 0]", {1, 0, 5e-34f, 0}},
        {"[-3e38, 3e38, 0, 0]", {-0.70710678f, 0.70710678f, 0, 0}},
        {"[0, 0, 0, 2]", {0, 0, 0, 1}},
        {"[1e-3, 0, 0, 0]", {1, 0, 0, 0}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.text);
        TemplateReader reader("Templates/Turned.json");
        auto tpl = reader.Read(std::string(R"({"name": "T", "rotation": )") + c.text + "}");
        ASSERT_NE(tpl, nullptr);
        const Quat q = tpl->Root().rotation;
        EXPECT_NEAR(q.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(q.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(q.z, c.expected.z, 1e-6f);
        EXPECT_NEAR(q.w, c.expected.w, 1e-6f);
        std::string written;
        ASSERT_TRUE(TemplateWriter::Write(*tpl, written));
        TemplateReader again("Templates/Turned.json");
        auto back = again.Read(written);
        ASSERT_NE(back, nullptr) << written;
        // Exact equality, unlike the tolerance above: the normalised value must not drift by even
        // one bit when it is written and read again.
        EXPECT_EQ(back->Root().rotation, q) << written;
    }
}

// Numbers too small for a float read as zero; only numbers too large are refused.
TEST_F(TemplateFormatTest, NumbersBelowFloatRangeReadAsZero) {
    TemplateReader reader("Templates/Tiny.json");
    // 1e-999 is too small even for a double, while the other two, -1e-64 and 1.23e-48, fit a
    // double but lie below the smallest float, about 1.4e-45.
    auto tpl = reader.Read(R"({"name": "T", "position": [1e-999, -0.0001e-60, 123e-50]})");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->Root().position, Vec3(0, 0, 0));
}
