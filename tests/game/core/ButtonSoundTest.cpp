// The game's sound setting reaches the engine's buttons: they click only
// while sound is on, from the stored setting before the record is read and
// from the live one (the settings toggle) after.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"

using namespace engine;

namespace {

class ButtonSoundTest : public GameFixture {};

TEST_F(ButtonSoundTest, ButtonsFollowTheSoundSettingFromLaunchToToggle) {
    for (const bool storedOn : {true, false}) {
        SCOPED_TRACE(storedOn ? "stored on" : "stored off");
        StoreInt("Sound", storedOn ? 1 : 0);
        Managers& managers = Managers::Instance();
        EXPECT_EQ(Button::SoundOn(), storedOn);  // before the game scene reads the record
        StartGame();
        EXPECT_EQ(Button::SoundOn(), storedOn);
        Game().ToggleSound();
        EXPECT_EQ(Button::SoundOn(), !storedOn);  // at once, as the settings toggle does
        Game().ToggleSound();
        EXPECT_EQ(Button::SoundOn(), storedOn);

        // Without the game's root, buttons are back to their own default.
        engine.Destroy(managers.Owner());
        StepFrame();
        EXPECT_TRUE(Button::SoundOn());
    }
}

}  // namespace
