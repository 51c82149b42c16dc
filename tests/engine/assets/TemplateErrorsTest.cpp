/*
 * Feeds faulty object templates to the reader and checks that it gives null, names the file and
 * line, and logs the fault. A table holds small texts with one fault each; the other tests cover
 * cycles between files, many faults in one file, a good file cut short at successive places, and
 * extreme nesting. Apart from the cycle test, which writes files and loads them through Resources,
 * the texts go straight to TemplateReader with a file name that serves to label the messages.
 */
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "TestComponents.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// The newlines inside a text decide which line its message has to name. Cases that mention
// "Templates/Voxel" rely on the template the fixture writes.
struct BadFile {
    const char* reason;
    // A scene has stricter rules: its root may not hold components, and a reference may not
    // resolve to the scene itself. The last two cases check these.
    TemplateFileKind kind;
    const char* text;
    int line;             // the line the message must name
    const char* message;  // what it must say
};

// Each file has one fault; the reader must reject the file, name the line
// and say what is wrong.
const BadFile kBadFiles[] = {
    {"malformed JSON", TemplateFileKind::Template,
     "{\n  \"name\": \"T\",\n  \"children\": [\n    {\"name\": \"a\"\n  ]\n}\n", 5, "malformed JSON"},
    {"empty file", TemplateFileKind::Template, "", 1, "malformed JSON"},
    {"root is not an object", TemplateFileKind::Template, "[1, 2]\n", 1, "must hold one object"},
    {"unknown component type", TemplateFileKind::Template,
     "{\n  \"name\": \"T\",\n  \"components\": [\n    {\"type\": \"Nope\"}\n  ]\n}\n", 4,
     "T: unknown component type \"Nope\""},
    {"unknown field", TemplateFileKind::Template,
     "{\n  \"name\": \"T\",\n  \"children\": [\n    {\"name\": \"a\", \"components\": [\n      {\"type\": \"Probe\", "
     "\"fields\": {\"colour\": [1, 0, 0, 1]}}\n    ]}\n  ]\n}\n",
     5, "T/a: component Probe has no field \"colour\""},
    {"mistyped field", TemplateFileKind::Template,
     "{\n  \"name\": \"T\",\n  \"components\": [\n    {\"type\": \"Probe\", \"fields\": {\n      \"count\": \"three\"\n    "
     "}}\n  ]\n}\n",
     5, "field \"count\" of Probe: expected an integer, found \"three\""},
    {"vector of the wrong size", TemplateFileKind::Template,
     "{\"name\": \"T\",\n \"components\": [{\"type\": \"Probe\", \"fields\": {\"offset\": [1, 2]}}]}\n", 2,
     "field \"offset\" of Probe: expected a vec3 [x, y, z]"},
    {"fraction where an integer is due", TemplateFileKind::Template,
     "{\"name\": \"T\",\n \"components\": [{\"type\": \"Probe\", \"fields\": {\"cell\": [1, 2.5, 3]}}]}\n", 2,
     "expected a vec3int"},
    {"bad list item", TemplateFileKind::Template,
     "{\"name\": \"T\",\n \"components\": [{\"type\": \"Probe\",\n \"fields\": {\"counts\": [1, \"x\"]}}]}\n", 3,
     "item 1: expected an integer"},
    {"reference to nothing", TemplateFileKind::Template,
     "{\n  \"name\": \"T\",\n  \"children\": [{\"name\": \"a\"}],\n  \"components\": [\n    {\"type\": \"Probe\", "
     "\"fields\": {\"target\": \"a/b\"}}\n  ]\n}\n",
     5, "reference \"a/b\" resolves to nothing"},
    {"a number beyond a float", TemplateFileKind::Template, "{\n  \"name\": \"T\",\n  \"position\": [1e999, 0, 0]\n}\n", 3,
     "\"position\" must be [x, y, z]"},
    {"a field beyond a float", TemplateFileKind::Template,
     "{\"name\": \"T\",\n \"components\": [{\"type\": \"Probe\", \"fields\": {\"speed\": -12345678e40}}]}\n", 2,
     "field \"speed\" of Probe: expected a number"},
    {"unknown key", TemplateFileKind::Template, "{\n  \"name\": \"T\",\n  \"positon\": [0, 1, 0]\n}\n", 3,
     "unknown key \"positon\""},
    {"unknown layer", TemplateFileKind::Template, "{\n  \"name\": \"T\",\n  \"layer\": \"Nowhere\"\n}\n", 3,
     "unknown layer \"Nowhere\""},
    {"fields outside \"fields\"", TemplateFileKind::Template,
     "{\"name\": \"T\",\n \"components\": [{\"type\": \"Probe\", \"count\": 3}]}\n", 2, "unknown key \"count\" in component Probe"},
    {"missing nested template", TemplateFileKind::Template,
     "{\n  \"name\": \"T\",\n  \"children\": [\n    {\"template\": \"Templates/Missing\"}\n  ]\n}\n", 4,
     "nested template \"Templates/Missing\" could not be loaded"},
    {"override of an unknown field", TemplateFileKind::Template,
     "{\"name\": \"T\", \"children\": [\n  {\"template\": \"Templates/Voxel\", \"set\": {\"Tint.colour\": [1, 0, 0, 1]}}\n]}\n",
     2, "component Tint has no field \"colour\""},
    {"override below a missing object", TemplateFileKind::Template,
     "{\"name\": \"T\", \"children\": [\n  {\"template\": \"Templates/Voxel\", \"set\": {\"Nope/Piece.shrink\": 1}}\n]}\n",
     2, "the copy of \"Templates/Voxel\" has no object \"Nope\""},
    {"override of a component the object lacks", TemplateFileKind::Template,
     "{\"name\": \"T\", \"children\": [\n  {\"template\": \"Templates/Voxel\", \"set\": {\"Probe.count\": 1}}\n]}\n", 2,
     "has no Probe component"},
    {"override reference to nothing", TemplateFileKind::Template,
     "{\"name\": \"T\", \"children\": [\n  {\"template\": \"Templates/Voxel\", \"set\": {\"Tint.piece\": \"Cube_cell.009\"}}\n]}\n",
     2, "reference \"Cube_cell.009\" resolves to nothing in the copy"},
    {"malformed override key", TemplateFileKind::Template,
     "{\"name\": \"T\", \"children\": [\n  {\"template\": \"Templates/Voxel\", \"set\": {\"color\": [1, 0, 0, 1]}}\n]}\n", 2,
     "must read \"Type.field\""},
    {"\"set\" without a template", TemplateFileKind::Template, "{\n  \"name\": \"T\",\n  \"set\": {\"Tint.color\": 1}\n}\n",
     3, "needs \"template\""},
    {"scene root with components", TemplateFileKind::Scene,
     "{\n  \"name\": \"Game\",\n  \"components\": [{\"type\": \"Probe\"}]\n}\n", 3, "a scene file's root holds only"},
    {"scene reference to the scene itself", TemplateFileKind::Scene,
     "{\"name\": \"Game\", \"children\": [\n  {\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"target\": "
     "\".\"}}]}\n]}\n",
     2, "would be the scene itself"},
};

class TemplateErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types and layers come before the first read, since the reader rejects names it does not
        // know, as with "Nope" and "Nowhere" above.
        test::RegisterTestComponents();
        test::InstallTestLayers();
        // The override cases fail against exactly this shape: a root with Tint but no Probe, and
        // children Cube_cell and Cube_cell.001, so "Cube_cell.009" and "Nope" find nothing.
        assets.Write("Templates/Voxel.json",
                     R"({"name": "Voxel", "components": [{"type": "Tint"}], "children": [
                         {"name": "Cube_cell", "components": [{"type": "Piece"}]},
                         {"name": "Cube_cell.001", "components": [{"type": "Piece"}]}]})");
    }
    Engine engine;
    test::TempAssets assets;
};

TEST_F(TemplateErrorsTest, EachBadFileIsRejectedNamingFileLineAndFault) {
    for (const BadFile& bad : kBadFiles) {
        // A fresh capture per case, so an earlier case's errors cannot satisfy the last check.
        LogCapture log;
        TemplateReader reader("Templates/Bad.json", bad.kind);
        EXPECT_EQ(reader.Read(bad.text), nullptr) << bad.reason;
        ASSERT_FALSE(reader.Errors().empty()) << bad.reason;
        const std::string& e = reader.Errors().front();
        const std::string where = "Templates/Bad.json:" + std::to_string(bad.line) + ":";
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the error begins with the place.
        EXPECT_EQ(e.rfind(where, 0), 0u) << bad.reason << ": " << e;
        EXPECT_NE(e.find(bad.message), std::string::npos) << bad.reason << ": " << e;
        EXPECT_TRUE(log.Contains(LogLevel::Error, e)) << bad.reason << ": the fault is logged";
    }
}

TEST_F(TemplateErrorsTest, ACycleOfNestedTemplatesIsRejected) {
    assets.Write("Templates/CycleA.json", R"({"name": "A", "children": [{"template": "Templates/CycleB"}]})");
    assets.Write("Templates/CycleB.json", R"({"template": "Templates/CycleA"})");
    assets.Write("Templates/Self.json", R"({"name": "S", "children": [{"template": "Templates/Self"}]})");
    LogCapture log;
    EXPECT_EQ(Resources::Load<ObjectTemplate>("Templates/CycleA"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "contains itself: Templates/CycleA -> Templates/CycleB -> Templates/CycleA"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Templates/CycleB.json:1: (root): nested template \"Templates/CycleA\""));
    EXPECT_EQ(Resources::Load<ObjectTemplate>("Templates/Self"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "contains itself: Templates/Self -> Templates/Self"));
}

TEST_F(TemplateErrorsTest, EveryFaultOfAFileIsReportedUpToALimit) {
    std::string text = "{\"name\": \"T\", \"children\": [\n";
    for (int i = 0; i < 30; ++i) text += std::string(i ? "," : "") + "{\"components\": [{\"type\": \"Nope\"}]}\n";
    text += "]}\n";
    LogCapture log;
    TemplateReader reader("Templates/Many.json");
    EXPECT_EQ(reader.Read(text), nullptr);
    // With 30 faults, a limit of 20 leaves the 10 that the summary message below speaks of.
    EXPECT_EQ(reader.Errors().size(), TemplateReader::kMaxLoggedErrors);
    EXPECT_EQ(reader.Errors()[3].rfind("Templates/Many.json:5:", 0), 0u) << reader.Errors()[3];
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Templates/Many.json: 10 more errors"));
}

}  // namespace

namespace {

TEST_F(TemplateErrorsTest, EveryCutOfAGoodFileIsRejectedCleanly) {
    // Holds escapes, an exponent, references and overrides, so the cuts below fall inside many
    // kinds of token. The raw string hands the backslashes to the parser as written.
    const std::string good = R"({
  "name": "T",
  "layer": "Enemy",
  "children": [
    {"template": "Templates/Voxel", "position": [1, 2.5e-1, -3], "set": {"Tint.color": [1, 0, 0, 1], "Tint.piece": "Cube_cell"}},
    {"name": "b\u00e9\n", "active": false, "components": [{"type": "Probe", "fields": {"label": "x\"y", "counts": [1, 2], "target": "."}}]}
  ]
})";
    // Accepted whole, so a rejection below is due to the cut.
    ASSERT_NE(TemplateReader("Templates/Good.json").Read(good), nullptr);
    // Each cut logs an error, which LogCapture still sees. The loop uses EXPECT because a failed
    // ASSERT would return at once and leave stderr off for later tests.
    Log::SetStderrEnabled(false);
    // Runs from the empty text up to size() - 2 characters, which still lacks the last newline and
    // brace. None of these texts closes the outer object, so none can be valid.
    for (size_t cut = 0; cut + 1 < good.size(); ++cut) {
        LogCapture log;
        EXPECT_EQ(TemplateReader("Templates/Cut.json").Read(good.substr(0, cut)), nullptr) << "cut at " << cut;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Templates/Cut.json:")) << "cut at " << cut;
    }
    Log::SetStderrEnabled(true);
}

TEST_F(TemplateErrorsTest, DeepNestingIsRejectedWithoutExhaustingTheStack) {
    // The brackets balance, so as JSON only the depth is at issue. A parser that recursed once per
    // bracket would need 100000 nested calls.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    LogCapture log;
    TemplateReader reader("Templates/Deep.json");
    EXPECT_EQ(reader.Read(deep), nullptr);
    ASSERT_FALSE(reader.Errors().empty());
    EXPECT_NE(reader.Errors()[0].find("nested too deeply"), std::string::npos) << reader.Errors()[0];
}

}  // namespace
