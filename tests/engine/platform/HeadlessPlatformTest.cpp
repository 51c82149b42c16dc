/*
 * Drives the platform without a window or graphics, through scripted input. Calls such as
 * PointerDown, PressKey, Resize and RequestQuit queue something that takes effect at the next
 * PollEvents, which hands out the events and updates key and screen state together. The tests
 * therefore look at the state before and after a poll. The clock is either moved by hand or
 * follows real time, and both kinds are covered.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class HeadlessPlatformTest : public ::testing::Test {
protected:
    // Starts from an empty list, so the result holds the events of this poll alone. The return
    // value of PollEvents is kept for Running().
    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> events;
        _running = platform.PollEvents(events);
        return events;
    }
    bool Running() const { return _running; }

    // The manual clock keeps time under the test's control; the tests further down that build a
    // default platform get the real clock.
    HeadlessPlatform platform{{{540, 960}, HeadlessClock::Manual}};

private:
    bool _running = true;
};

TEST_F(HeadlessPlatformTest, DeliversScriptedPointerEventsInOrderOnNextPoll) {
    platform.PointerDown({10, 20});
    platform.PointerMove({30, 40});
    platform.PointerUp({50, 60});
    const auto events = Poll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(events[0].position, (Vec2{10, 20}));
    EXPECT_EQ(events[1].type, InputEventType::PointerMove);
    EXPECT_EQ(events[2].type, InputEventType::PointerUp);
    EXPECT_EQ(events[2].position, (Vec2{50, 60}));
    // Delivered events leave the queue, so a second poll finds nothing.
    EXPECT_TRUE(Poll().empty());
}

TEST_F(HeadlessPlatformTest, KeyWentDownHoldsOnlyForThePollThatDeliveredIt) {
    platform.PressKey(Key::Return);
    EXPECT_FALSE(platform.KeyWentDown(Key::Return)) << "not before it is polled";
    Poll();
    EXPECT_TRUE(platform.KeyWentDown(Key::Return));
    EXPECT_FALSE(platform.KeyWentDown(Key::Space));
    // An empty poll is enough to clear the key; no release has to be scripted.
    Poll();
    EXPECT_FALSE(platform.KeyWentDown(Key::Return));
}

// Unknown, Count and a negative value are not real keys. A lookup by key has to check its range at
// both ends, and pressing Unknown must leave no trace.
TEST_F(HeadlessPlatformTest, OutOfRangeKeysNeverReadAsDown) {
    platform.PressKey(Key::Unknown);
    Poll();
    EXPECT_FALSE(platform.KeyWentDown(Key::Unknown));
    EXPECT_FALSE(platform.KeyWentDown(Key::Count));
    EXPECT_FALSE(platform.KeyWentDown(static_cast<Key>(-3)));
}

TEST_F(HeadlessPlatformTest, ResizeChangesScreenSizeWhenPolled) {
    EXPECT_EQ(platform.ScreenSize(), (Vec2Int{540, 960}));
    platform.Resize({1080, 1920});
    // The old size stays until the poll, so code running within a frame does not see the size
    // change before the event arrives.
    EXPECT_EQ(platform.ScreenSize(), (Vec2Int{540, 960}));
    const auto events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEventType::Resize);
    EXPECT_EQ(platform.ScreenSize(), (Vec2Int{1080, 1920}));
    EXPECT_EQ(platform.Width(), 1080);
}

TEST_F(HeadlessPlatformTest, QuitEndsPollingButStillDeliversTheFrameEvents) {
    platform.PressKey(Key::Escape);
    platform.RequestQuit();
    const auto events = Poll();
    EXPECT_FALSE(Running());
    EXPECT_TRUE(platform.QuitRequested());
    // The key comes first and the quit after it, in the order they were requested. PollEvents
    // returns false here, yet the list is filled and the key state is updated, so a caller can
    // still handle the last frame.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, InputEventType::Quit);
    EXPECT_TRUE(platform.KeyWentDown(Key::Escape));
    Poll();
    EXPECT_FALSE(Running()) << "quit stays requested";
}

TEST_F(HeadlessPlatformTest, ManualClockMovesOnlyWhenAdvanced) {
    EXPECT_EQ(platform.NowSeconds(), 0.0);
    platform.AdvanceSeconds(0.25);
    // A negative advance is ignored: the clock stays at 0.25 and does not drop to -0.75 or back to
    // zero.
    platform.AdvanceSeconds(-1.0);
    EXPECT_DOUBLE_EQ(platform.NowSeconds(), 0.25);
}

TEST(HeadlessPlatform, RealClockNeverRunsBackwards) {
    HeadlessPlatform platform;
    double last = platform.NowSeconds();
    for (int i = 0; i < 1000; ++i) {
        const double now = platform.NowSeconds();
        // Equal readings are allowed, because two calls may fall within one tick of the clock. The
        // fatal check stops at the first backward step and so avoids up to a thousand repeated
        // failures.
        ASSERT_GE(now, last);
        last = now;
    }
    platform.AdvanceSeconds(100.0);
    // The loop above takes far less than 100 seconds, so a reading of 100 or more could only come
    // from the advance.
    EXPECT_LT(platform.NowSeconds(), 100.0) << "AdvanceSeconds leaves the real clock alone";
}

TEST(HeadlessPlatform, HasNoGraphicsAndCountsPresentedFrames) {
    HeadlessPlatform platform;
    EXPECT_FALSE(platform.HasGraphics());
    // There is nothing to show, but each swap still counts as a presented frame.
    platform.SwapBuffers();
    platform.SwapBuffers();
    EXPECT_EQ(platform.FramesPresented(), 2);
}

TEST(Key, FromCharCoversLettersOfBothCasesAndDigits) {
    struct Case {
        char c;
        Key key;
    };
    // Upper and lower case give the same key. A space yields Unknown although Key::Space exists,
    // since the conversion covers letters and digits only.
    const Case cases[] = {{'a', Key::A}, {'Z', Key::Z}, {'m', Key::M}, {'0', Key::Digit0},
                          {'9', Key::Digit9}, {' ', Key::Unknown}, {'@', Key::Unknown}};
    for (const Case& c : cases) EXPECT_EQ(KeyFromChar(c.c), c.key) << c.c;
    EXPECT_EQ(KeyName(Key::Q), "Q");
    EXPECT_EQ(KeyName(Key::Digit7), "7");
    // Count is a bound and not a key, so it gets the same name as an unknown one.
    EXPECT_EQ(KeyName(Key::Count), "Unknown");
}

}  // namespace
}  // namespace engine
