/*
 * Feeds made-up SDL events into the real platform and checks the engine events and key states that
 * come out. The Push helpers put events on SDL's own queue, and Poll lets the platform translate
 * them. SDL measures y from the top while the engine counts from the bottom, so several tests work
 * out flipped positions. Each test opens its own hidden window of 200 by 100, and is skipped where
 * none can be created.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

// Runs on SDL's offscreen driver unless the environment picks another one.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a value that is already set. This has to happen before Create, because
        // SDL reads the variable when it starts its video system.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SdlPlatformOptions options;
        options.size = {200, 100};
        options.visibility = WindowVisibility::Hidden;
        options.vsync = VsyncMode::Off;
        options.targetFrameRate = 0;
        platform = SdlPlatform::Create(options);
        // A skip during SetUp keeps the test body from running, so the tests can use the platform
        // without checking it for null.
        if (!platform) GTEST_SKIP() << "no SDL window with OpenGL 3.3 here";
    }

    // Positions are in window pixels with y counted down from the top, as SDL reports them.
    void PushMouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    // SDL gives touch positions as fractions of the window from 0 to 1, not in pixels.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    // A repeat other than zero marks a key-down event that SDL raises because the key is being
    // held.
    void PushKey(SDL_Keycode code, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    }

    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> events;
        running = platform->PollEvents(events);
        return events;
    }

    std::unique_ptr<SdlPlatform> platform;
    bool running = true;
};

TEST_F(SdlPlatformTest, OpensAWindowOfTheRequestedSizeWithGraphics) {
    EXPECT_TRUE(platform->HasGraphics());
    EXPECT_EQ(platform->ScreenSize(), (Vec2Int{200, 100}));
    Poll();
    EXPECT_TRUE(running);
}

TEST_F(SdlPlatformTest, PointerPositionsCountFromTheBottomLeftCorner) {
    Poll();  // drop whatever the window raised on creation
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 0);
    PushMouseButton(SDL_MOUSEBUTTONUP, 150, 99);
    std::vector<InputEvent> pointer;
    // The window may raise events of its own between the pushed ones, so other types are filtered
    // out before counting.
    for (const InputEvent& e : Poll())
        if (e.type == InputEventType::PointerDown || e.type == InputEventType::PointerUp) pointer.push_back(e);
    ASSERT_EQ(pointer.size(), 2u);
    EXPECT_EQ(pointer[0].type, InputEventType::PointerDown);
    // The window is 100 high, so its rows run from 0 to 99 and y becomes 99 - row: row 0 gives 99,
    // and row 99 gives 0 below.
    EXPECT_EQ(pointer[0].position, (Vec2{10, 99})) << "the top row is the highest y";
    EXPECT_EQ(pointer[1].type, InputEventType::PointerUp);
    EXPECT_EQ(pointer[1].position, (Vec2{150, 0}));
}

TEST_F(SdlPlatformTest, KeyRepeatsDoNotCountAsGoingDown) {
    PushKey(SDLK_RETURN, 0);
    // X arrives as a repeat with no first press before it, so it must not read as going down.
    PushKey(SDLK_x, 1);
    Poll();
    EXPECT_TRUE(platform->KeyWentDown(Key::Return));
    EXPECT_FALSE(platform->KeyWentDown(Key::X));
    Poll();
    EXPECT_FALSE(platform->KeyWentDown(Key::Return));
}

TEST_F(SdlPlatformTest, QuitEventStopsPolling) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    const auto events = Poll();
    EXPECT_FALSE(running);
    EXPECT_TRUE(platform->QuitRequested());
    ASSERT_FALSE(events.empty());
    // The window's own events may come before the quit, so the test looks at the last one and does
    // not expect a fixed count.
    EXPECT_EQ(events.back().type, InputEventType::Quit);
}

TEST_F(SdlPlatformTest, TheFirstFingerIsThePointerAndMouseCopiesOfTouchAreDropped) {
    Poll();
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger: not the pointer
    PushFinger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    PushFinger(SDL_FINGERMOTION, 7, 0.75f, 0.5f);
    SDL_Event copy{};
    copy.type = SDL_MOUSEMOTION;
    copy.motion.which = SDL_TOUCH_MOUSEID;  // a mouse event made from the touch
    SDL_PushEvent(&copy);
    // The second finger lifts first. That must not end the pointer, which still belongs to finger
    // 7.
    PushFinger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    PushFinger(SDL_FINGERUP, 7, 0.75f, 0.5f);
    const auto events = Poll();
    std::vector<InputEvent> pointer;
    for (const auto& e : events)
        if (e.type == InputEventType::PointerDown || e.type == InputEventType::PointerMove ||
            e.type == InputEventType::PointerUp)
            pointer.push_back(e);
    // Seven events were pushed and three remain: the down, move and up of finger 7. The three of
    // finger 8 and the mouse copy are dropped.
    ASSERT_EQ(pointer.size(), 3u);
    EXPECT_EQ(pointer[0].type, InputEventType::PointerDown);
    // Worked out as x = 0.5 * 200 = 100 and row = 0.25 * 100 = 25, which flips to y = 99 - 25 =
    // 74.
    EXPECT_EQ(pointer[0].position, (Vec2{100, 74}));  // bottom-left origin, drawable pixels
    EXPECT_EQ(pointer[1].type, InputEventType::PointerMove);
    // In the same way, 0.75 * 200 = 150, and row 50 flips to 99 - 50 = 49.
    EXPECT_EQ(pointer[1].position, (Vec2{150, 49}));
    EXPECT_EQ(pointer[2].type, InputEventType::PointerUp);
}

}  // namespace
}  // namespace engine
