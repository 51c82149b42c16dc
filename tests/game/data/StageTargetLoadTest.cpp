// A stage's target is read when the stage is played, and only its holder
// keeps it: the catalogue and the asset cache hold no target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/JsonAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "game/data/StageDatabase.h"

namespace fs = std::filesystem;

namespace {

// Shows that a stage target lives only as long as someone holds it. The fixture writes one small
// target into a temporary folder and makes that the resource root, so catalogues parsed from text
// can refer to it by path. The test then watches the cache count and a weak pointer around a load.
class StageTargetLoad : public ::testing::Test {
protected:
    StageTargetLoad() {
        // A random number in the folder name keeps runs at the same time apart.
        std::random_device rd;
        root = fs::temp_directory_path() / ("vc-stage-target-" + std::to_string(rd()));
        fs::create_directories(root / "Targets");
        // The stream is a temporary, closed at the end of the statement, so the target is fully
        // written before anything reads it.
        std::ofstream(root / "Targets" / "Block.json") << R"({"name": "Block", "children": [{"name": "V"}, {"name": "W"}]})";
        engine::Resources::SetRoot(root);
    }
    ~StageTargetLoad() override {
        // The root is reset before the folder goes, so later tests don't look in a removed place.
        engine::Resources::SetRoot({});
        std::error_code ec;
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        fs::remove_all(root, ec);
    }
    static std::shared_ptr<StageDatabase> Catalogue(const char* text) {
        auto asset = engine::JsonAsset::Parse(text, "Data/StageData.json");
        return asset ? StageDatabase::FromJson(*asset) : nullptr;
    }
    fs::path root;
};

TEST_F(StageTargetLoad, TheTargetIsReadWhenItsStageLoadsAndOnlyItsHolderKeepsIt) {
    auto db = Catalogue(R"({"stages": [{"name": "One", "enemy": "Targets/Block"}, {"name": "Two", "enemy": "Targets/None"}]})");
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->stages.size(), 2u);
    EXPECT_EQ(engine::Resources::CachedCount(), 0u) << "the catalogue read no target";
    EXPECT_TRUE(db->stages[0].HasEnemy());
    EXPECT_FALSE(db->stages[1].HasEnemy()) << "a target file that is not there: no target, as before";

    // A weak pointer watches the target without keeping it alive; once the block's pointer is
    // gone, it expires unless something else still holds the target.
    std::weak_ptr<const engine::ObjectTemplate> seen;
    {
        const auto target = db->stages[0].LoadEnemy();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->Root().children.size(), 2u);
        seen = target;
    }
    EXPECT_TRUE(seen.expired()) << "the cache kept the target of a stage no longer played";
    EXPECT_NE(db->stages[0].LoadEnemy(), nullptr) << "played again, it is read again";

    // Starts capturing only now, so the error must come from the load and not from the HasEnemy
    // check.
    engine::LogCapture log;
    EXPECT_EQ(db->stages[1].LoadEnemy(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Targets/None"));
}

}  // namespace
