// The settings panel: its slide, a press during a slide, and the toggles.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiComponents.h"
#include "game/core/Managers.h"
#include "game/ui/SettingsUI.h"

namespace {

using engine::Vec2;

// Each test builds its panel in the constructor, but no frame has run by then. A test can
// therefore still change a position, the speed or the game's toggles before it calls Start.
class SettingsUITest : public ::testing::Test {
protected:
    SettingsUITest() {
        engine::RegisterStandardLoaders();
        engine::RegisterUiComponents();
        engine::SceneObject& panel = engine.CreateObject("Settings");
        rect = &panel.AddComponent<engine::RectTransform>();
        rect->anchoredPosition = {500, 40};
        volume = &engine.CreateObject("Volume", &panel).AddComponent<engine::Image>();
        vibrate = &engine.CreateObject("Vibrate", &panel).AddComponent<engine::Image>();
        colorAid = &engine.CreateObject("ColorAid", &panel).AddComponent<engine::Image>();
        settings = &panel.AddComponent<SettingsUI>();
        settings->disablePosition = {500, 40};
        settings->enablePosition = {0, 80};
        settings->moveSpeed = 1000;
        settings->volume = volume;
        settings->vibrate = vibrate;
        settings->colorAid = colorAid;
    }
    // A frame of zero length lets the panel do its first-frame work, such as the moveSpeed warning
    // and the initial icons, without any time passing.
    void Start() { engine.RunFrame(0.0f); }
    // Runs whole frames until the time is covered, so a duration between two frames rounds up. The
    // small slack stops float rounding from adding a frame: 0.25 s at 0.05 s is five frames, not
    // six.
    void Step(float seconds, float frame = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += frame) engine.RunFrame(frame);
    }
    float X() const { return rect->anchoredPosition.x; }
    // The icon checks compare pointers, so they rely on Resources giving back the same texture for
    // the same path.
    static std::shared_ptr<engine::Texture> Sprite(const char* path) {
        return engine::Resources::Load<engine::Texture>(path);
    }

    engine::Engine engine;
    engine::RectTransform* rect = nullptr;
    engine::Image* volume = nullptr;
    engine::Image* vibrate = nullptr;
    engine::Image* colorAid = nullptr;
    SettingsUI* settings = nullptr;
};

// The slide covers 500 units at 1000 a second, so it lasts 0.5 s. After 0.25 s the panel is near
// 250, at most one frame behind, and one 0.01 s frame is worth the 10 units of tolerance. The last
// 0.3 s covers the remaining 0.25 s plus one 0.05 s frame of lag.
TEST_F(SettingsUITest, OpeningSlidesAtMoveSpeedAndEndsOnTheOpenPosition) {
    Start();
    settings->OnClicked();
    EXPECT_TRUE(settings->enable);
    EXPECT_FLOAT_EQ(X(), 500) << "the first step writes the start itself";
    Step(0.25f, 0.01f);
    EXPECT_NEAR(X(), 250, 10) << "each step writes before it counts its frame";
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 40) << "y keeps the start value while sliding";
    Step(0.3f);
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 80}));
}

TEST_F(SettingsUITest, APressMidwaySlidesBackFromWhereThePanelIsWithoutAFight) {
    Start();
    settings->OnClicked();
    Step(0.25f);
    const float turn = X();
    settings->OnClicked();
    EXPECT_FALSE(settings->enable);
    float last = turn;
    // Twenty frames make one second, twice the length of a full slide. The check allows equality
    // because a slide's first step writes its own start; an opening slide still running would pull
    // x back down.
    for (int i = 0; i < 20; ++i) {
        engine.RunFrame(0.05f);
        EXPECT_GE(X(), last) << "frame " << i << ": only the closing slide moves the panel";
        last = X();
    }
    EXPECT_EQ(rect->anchoredPosition, (Vec2{500, 40}));
}

// The long frame's time counts only from the following step, hence the short third frame. By then
// far more than 0.5 s has been counted, so the end position must be exact and not overshot.
TEST_F(SettingsUITest, OneLongFrameFinishesTheSlideOnTheOpenPosition) {
    Start();
    settings->OnClicked();
    engine.RunFrame(0.1f);
    engine.RunFrame(10.0f);  // counted after its step wrote the position
    engine.RunFrame(0.01f);
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 80}));
}

// No frame runs between the click and the check, so the click itself must place the panel,
// including the move in y from 40 to 300.
TEST_F(SettingsUITest, ATargetAtTheSameXIsTakenAtOnceWithItsY) {
    settings->enablePosition = {500, 300};
    Start();
    settings->OnClicked();
    EXPECT_EQ(rect->anchoredPosition, (Vec2{500, 300}));
}

TEST_F(SettingsUITest, ASpeedThatIsNotPositiveJumpsInsteadOfHanging) {
    // The capture has to exist before Start, because the warning is logged there.
    engine::LogCapture log;
    settings->moveSpeed = 0;
    Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "moveSpeed 0 is not positive"));
    settings->OnClicked();
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 80}));
}

TEST_F(SettingsUITest, TogglesFlipTheRecordAndSwapTheirIcons) {
    struct Row {
        const char* name;
        bool (GameManager::*flag)() const;
        void (SettingsUI::*click)();
        engine::Image* image;
        const char* on;
        const char* off;
    } rows[] = {
        {"sound", &GameManager::IsSound, &SettingsUI::OnVolumeButtonClicked, volume,
         SettingsUI::kVolumeEnable, SettingsUI::kVolumeDisable},
        {"vibration", &GameManager::IsVibrate, &SettingsUI::OnVibrateButtonClicked, vibrate,
         SettingsUI::kVibrateEnable, SettingsUI::kVibrateDisable},
        {"colour symbols", &GameManager::IsColorAid, &SettingsUI::OnColorAidButtonClicked, colorAid,
         SettingsUI::kColorAidEnable, SettingsUI::kColorAidDisable},
    };
    GameManager& game = Managers::Game();
    // Sound and vibration start on, so one toggle turns each off. All three rows then begin in the
    // off state, and the first frame must take its icons from the record.
    game.ToggleSound();  // sound off before the panel's first frame
    game.ToggleVibrate();
    // The colour aid starts off on its own.
    Start();
    for (const Row& r : rows) {
        engine::Image* image = r.image;
        // If the sprite failed to load, two null pointers would compare equal and the icon checks
        // would pass without proving anything.
        ASSERT_NE(Sprite(r.off), nullptr) << r.off;
        EXPECT_EQ(image->sprite, Sprite(r.off)) << r.name << " off on the first frame";
        (settings->*r.click)();
        EXPECT_TRUE((game.*r.flag)()) << r.name;
        EXPECT_EQ(image->sprite, Sprite(r.on)) << r.name;
        (settings->*r.click)();
        EXPECT_FALSE((game.*r.flag)()) << r.name;
        EXPECT_EQ(image->sprite, Sprite(r.off)) << r.name;
    }
}

}  // namespace
