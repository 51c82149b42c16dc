// What components read of the keys when game time runs in steps: a key
// counts in the one step it was handed to, so a frame that runs several
// steps does not act on it several times, and a replay's keys count alone.
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include "engine/platform/HeadlessPlatform.h"

namespace engine {
namespace {

TEST(InputTest, AKeyHandedToAStepCountsInThatStepOnly) {
    HeadlessPlatform platform{{{540, 960}, HeadlessClock::Manual}};
    Input::SetPlatform(&platform);
    platform.PressKey(Key::I);
    std::vector<InputEvent> polled;
    platform.PollEvents(polled);
    EXPECT_TRUE(Input::KeyWentDown(Key::I)) << "without steps, the platform's last poll answers";

    // The frame runs three steps: the poll's keys go to the first.
    Input::SetStepEvents(polled);
    EXPECT_TRUE(Input::KeyWentDown(Key::I));
    EXPECT_FALSE(Input::KeyWentDown(Key::N));
    for (int step = 2; step <= 3; ++step) {
        Input::SetStepEvents({});
        EXPECT_FALSE(Input::KeyWentDown(Key::I)) << "step " << step << ", though the platform's poll still holds it";
    }
    // A replayed key, which the platform never saw.
    Input::SetStepEvents({InputEvent::PointerDown({1, 2}), InputEvent::KeyDown(Key::N)});
    EXPECT_TRUE(Input::KeyWentDown(Key::N));
    EXPECT_FALSE(Input::KeyWentDown(Key::Unknown)) << "a pointer event is no key";
    Input::SetPlatform(nullptr);
    EXPECT_FALSE(Input::KeyWentDown(Key::N)) << "a new platform starts without step keys";
}

}  // namespace
}  // namespace engine
