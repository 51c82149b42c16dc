// The item button: count mode uses an item on the current ball, advert mode
// gives 5 at once; the mode follows the stock after every click.
#include <gtest/gtest.h>

#include "engine/assets/StandardLoaders.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "game/core/GameComponents.h"
#include "game/core/Managers.h"
#include "game/ui/ItemButton.h"

namespace {

// Each test gets a fresh engine holding a cannon and an item button with its two badges, wired by
// hand as a scene file would do it. A test sets the stock and perhaps loads a ball, runs one frame
// through Start, then clicks and reads the badges.
class ItemButtonTest : public ::testing::Test {
protected:
    ItemButtonTest() {
        engine::RegisterStandardLoaders();
        engine::RegisterUiComponents();
        RegisterGameComponents();
        std::string error;
        // With adverts off, a click in advert mode has to pay without waiting for one.
        engine::Services::Settings().Set("ads.enabled", "false", error);
        cannon = &engine.CreateObject("Cannon").AddComponent<Cannon>();
        Managers::Game().Cannon = cannon;
        engine::SceneObject& object = engine.CreateObject("ItemButton");
        countBadge = &engine.CreateObject("Count", &object);
        // The label sits under the count badge, so hiding the badge hides the number with it,
        // though its text can still be read.
        label = &engine.CreateObject("Label", countBadge).AddComponent<engine::Text>();
        advertBadge = &engine.CreateObject("Ads", &object);
        button = &object.AddComponent<ItemButton>();
        button->itemCount = countBadge;
        button->itemCountText = label;
        button->ads = advertBadge;
    }
    ~ItemButtonTest() override {
        engine.Clear();
        engine::Services::Reset();
    }
    // The cannon gets the ball's object first, and the Cannonball is added to that same object
    // afterwards.
    Cannonball& LoadBall() {
        engine::SceneObject& ball = engine.CreateObject("Cannonball");
        cannon->_cannonball = ball;
        return ball.AddComponent<Cannonball>();
    }
    // The stock is written before the frame runs, so the button already sees it on its first
    // frame.
    void Start(int items) {
        Items() = items;
        engine.RunFrame(0.02f);
    }
    int& Items() { return Managers::Game().GetUserData().Item; }
    // The flag and both badges must agree: exactly one badge is active, whichever mode is
    // expected.
    void ExpectMode(bool count, const char* why) {
        EXPECT_EQ(button->hasItem, count) << why;
        EXPECT_EQ(countBadge->ActiveSelf(), count) << why;
        EXPECT_EQ(advertBadge->ActiveSelf(), !count) << why;
    }

    engine::Engine engine;
    Cannon* cannon = nullptr;
    engine::SceneObject* countBadge = nullptr;
    engine::SceneObject* advertBadge = nullptr;
    engine::Text* label = nullptr;
    ItemButton* button = nullptr;
};

TEST_F(ItemButtonTest, TheLastItemMakesARainbowBallAndSwitchesToAdverts) {
    Cannonball& ball = LoadBall();
    Start(1);
    ExpectMode(true, "one item at the start");
    EXPECT_EQ(label->text, "1");
    button->OnClicked();
    EXPECT_TRUE(ball.isRainbow);
    EXPECT_EQ(Items(), 0);
    EXPECT_EQ(label->text, "0");
    ExpectMode(false, "no item left");
}

// A refused click must cost nothing: with 2 items in stock, both rows still show 2 and stay in
// count mode.
TEST_F(ItemButtonTest, AClickThatTheCannonRefusesKeepsTheItems) {
    struct Row {
        const char* why;
        bool ball;
        bool rainbow;
    } rows[] = {{"the ball already is a rainbow ball", true, true}, {"no ball loaded", false, false}};
    for (const Row& r : rows) {
        // Drops the ball of the row before, so that the second row really has an empty cannon.
        cannon->_cannonball.Reset();
        if (r.ball) LoadBall().isRainbow = r.rainbow;
        Start(2);
        button->OnClicked();
        EXPECT_EQ(Items(), 2) << r.why;
        EXPECT_EQ(label->text, "2") << r.why;
        ExpectMode(true, r.why);
    }
}

// The constant is checked against the stock and the literal 5 against the label, so changing the
// amount means changing this test too.
TEST_F(ItemButtonTest, InAdvertModeAClickGivesFiveAtOnceWithoutAnAdvertLoaded) {
    Start(0);
    ExpectMode(false, "no item at the start");
    button->OnClicked();
    EXPECT_EQ(Items(), ItemButton::kItemsPerAdvert);
    EXPECT_EQ(label->text, "5");
    ExpectMode(true, "items given");
}

// The reference is cleared and the button's own Text added before the first frame. A plain ball is
// loaded so that the click is accepted and 3 becomes 2.
TEST_F(ItemButtonTest, WithoutALabelSetTheButtonsOwnLabelShowsTheCount) {
    button->itemCountText.Reset();
    auto& own = button->Owner().AddComponent<engine::Text>();
    LoadBall();
    Start(3);
    EXPECT_EQ(own.text, "3");
    button->OnClicked();
    EXPECT_EQ(own.text, "2");
}

}  // namespace
