// A stage with a number that does not fit its field keeps its place without a
// target, with an error naming the entry; the other stages still load at
// their own index.
#include "game/data/StageDatabase.h"

#include "engine/assets/JsonAsset.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds small catalogues as text through JsonAsset and StageDatabase and checks that a malformed
// entry costs only itself. The list has to keep its length, because stages are found by index and
// a dropped entry would shift all later ones. Errors are captured from the log and matched by
// line, JSON path and field.
struct BadStage {
    const char* field;
    const char* value;
};

// The ids are above int's 2147483647, one below its minimum, not whole, and 2 to the 64th minus 1.
// The float values exceed float's largest, about 3.4e38, once inside an array. Values are pasted
// as raw JSON, so the string brings its own quotes.
const BadStage kBadStages[] = {
    {"id", "3e9"},
    {"id", "-2147483649"},
    {"id", "2.5"},
    {"id", "18446744073709551615"},
    {"cannonballCount", "6.66e24"},
    {"cannonballCount", "1e300"},
    {"cannonballCount", "\"ten\""},
    {"enemyScale", "1e300"},
    {"rotationSpeed", "-1e39"},
    {"enemyOffset", "[0, 1e300, 0]"},
};

// The bad entry is between two good ones, so both the stage before it and the one after it are
// checked.
TEST(StageCatalogueValidation, NumbersThatDoNotFitTheirFieldKeepTheStagesPlaceWithoutATarget) {
    for (const BadStage& bad : kBadStages) {
        SCOPED_TRACE(std::string(bad.field) + ": " + bad.value);
        const std::string text = std::string(R"({"stages": [
  {"name": "First", "id": 1, "cannonballCount": 20},
  {"name": "Second", ")") + bad.field + "\": " + bad.value + R"(},
  {"name": "Third", "id": 3, "cannonballCount": 30.0}
]}
)";
        engine::LogCapture log;
        auto asset = engine::JsonAsset::Parse(text, "Data/StageData.json");
        ASSERT_NE(asset, nullptr);
        auto db = StageDatabase::FromJson(*asset);
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->stages.size(), 3u);
        EXPECT_EQ(db->stages[0].cannonballCount, 20);
        EXPECT_EQ(db->stages[1].name, "Second");
        EXPECT_FALSE(db->stages[1].HasEnemy()) << "unplayable";
        EXPECT_EQ(db->stages[1].cannonballCount, 0) << "no field of the malformed entry is half read";
        EXPECT_EQ(db->stages[2].name, "Third");
        EXPECT_EQ(db->stages[2].cannonballCount, 30) << "a whole number written with a fraction part still reads";
        // The second entry stands on the third line of the text and has index 1 counted from zero,
        // which gives the line and the path in the message.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "Data/StageData.json:3: /stages/1/" + std::string(bad.field)));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the stage \"Second\" stays in its place, locked"));
    }
}

TEST(StageCatalogueValidation, EntriesThatAreNoStageKeepTheirPlaceToo) {
    engine::LogCapture log;
    auto asset = engine::JsonAsset::Parse(
        R"({"stages": [{"name": "First"}, 7, {"name": 3}, {"name": "Fourth", "enemy": 5}, {"name": "Fifth"}]})",
        "Data/StageData.json");
    ASSERT_NE(asset, nullptr);
    auto db = StageDatabase::FromJson(*asset);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->stages.size(), 5u);
    EXPECT_EQ(db->stages[3].name, "Fourth");
    EXPECT_EQ(db->stages[4].name, "Fifth");
    // The three are the bare 7, the numeric name and the numeric enemy. The last keeps the name
    // "Fourth", since that part was readable.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "stays in its place, locked"), 3);
}

// The id and ball count are int's exact limits, and 3e38 is just under float's largest value. The
// tiny spin is far below float's normal range and must not get the entry rejected.
TEST(StageCatalogueValidation, NumbersAtTheEdgesOfTheirRangeLoad) {
    auto asset = engine::JsonAsset::Parse(
        R"({"stages": [{"id": -2147483648, "cannonballCount": 2147483647, "enemyScale": 3e38, "rotationSpeed": -1e-45}]})",
        "Data/StageData.json");
    ASSERT_NE(asset, nullptr);
    auto db = StageDatabase::FromJson(*asset);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->stages.size(), 1u);
    EXPECT_EQ(db->stages[0].id, -2147483648);
    EXPECT_EQ(db->stages[0].cannonballCount, 2147483647);
    EXPECT_FLOAT_EQ(db->stages[0].enemyScale, 3e38f);
}

}  // namespace
