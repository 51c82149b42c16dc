/*
 * Checks when the preference store reaches the disk: a component changes seven keys inside a frame
 * hook, and the write count is read after each frame and again after quitting. Fresh stores then
 * open the same folder to show that the values outlived the engine.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/core/Engine.h"
#include "engine/store/Stores.h"

using namespace engine;

namespace {

// Sets values from a frame hook, as the game's save does.
class Saver : public Component {
public:
    static constexpr const char* kTypeName = "Saver";
    int round = 0;
    bool save = false;
    void OnFrame() override {
        if (!save) return;
        save = false;
        ++round;
        for (const char* key : {"Sound", "Vibrate", "Stage", "MaxStage", "Money", "Item", "Ad"})
            Stores::Preferences().SetInt(key, round);
    }
};

TEST(StoresModuleTest, WritesOnceAtTheEndOfAFrameThatChangedValuesAndAtQuit) {
    test::TempFolder folder;
    {
        Engine engine;
        Stores stores(folder.Path());
        engine.AddModule(stores);
        auto& saver = engine.CreateObject("saver").AddComponent<Saver>();
        engine.RunFrame(0.016f);
        EXPECT_EQ(Stores::Preferences().WriteCount(), 0) << "nothing changed, nothing written";

        saver.save = true;
        engine.RunFrame(0.016f);
        EXPECT_EQ(Stores::Preferences().WriteCount(), 1) << "seven keys, one write";
        engine.RunFrame(0.016f);
        EXPECT_EQ(Stores::Preferences().WriteCount(), 1);

        Stores::Saves().SetBool("isReview", true);
        Stores::Preferences().SetInt("Money", 99);
        engine.Quit();
        EXPECT_EQ(Stores::Preferences().WriteCount(), 2);
    }
    // The inner scope has destroyed the engine and its stores by now, so these values can only
    // come from the folder. "Money" was overwritten with 99 after the save, while "Stage" still
    // holds round 1.
    PreferenceStore reopened(folder.Path());
    SaveStore saves(folder.Path());
    EXPECT_EQ(reopened.GetInt("Money"), 99);
    EXPECT_EQ(reopened.GetInt("Stage"), 1);
    EXPECT_TRUE(saves.GetBool("isReview", false));
}

}  // namespace
