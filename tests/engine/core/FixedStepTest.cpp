// Game time in fixed steps: how many steps frames of various lengths run.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/FixedStep.h"

using engine::FixedStep;

namespace {

// The expected counts below hold only while this equals the step length FixedStep uses.
constexpr double kStep = 1.0 / 60.0;

// The steps each frame of `frames` (seconds each) runs.
std::vector<int> StepsOf(const std::vector<double>& frames) {
    // One clock serves the whole list, so time left over from one frame counts towards the next.
    FixedStep clock;
    std::vector<int> out;
    for (double f : frames) out.push_back(clock.Advance(f));
    return out;
}

std::vector<double> Repeat(std::vector<double> pattern, int times) {
    std::vector<double> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

}  // namespace

// In the jitter row, the first 0.0160 s is shorter than a step of about 0.0167 s yet must run one,
// so simply rounding down would fail. In the stall row, 1.0 s holds 60 steps: 4 run and the rest
// are dropped.
TEST(FixedStepTest, FramesRunTheStepsTheWallClockGathered) {
    struct Row {
        const char* why;
        std::vector<double> frames;
        std::vector<int> steps;
    } rows[] = {
        {"60 fps: one step a frame", Repeat({kStep}, 6), {1, 1, 1, 1, 1, 1}},
        {"a jittering 60 fps display still runs one a frame, never 0 then 2",
         Repeat({0.0160, 0.0173}, 3), {1, 1, 1, 1, 1, 1}},
        {"120 fps: a step every other frame", Repeat({kStep / 2}, 6), {0, 1, 0, 1, 0, 1}},
        {"30 fps: two steps a frame", Repeat({2 * kStep}, 3), {2, 2, 2}},
        {"a stall runs at most 4 steps and does not catch up after", {1.0, kStep, kStep}, {4, 1, 1}},
        {"a clock going back or not a number runs nothing", {-1.0, std::nan(""), 0.0}, {0, 0, 0}},
    };
    for (const Row& r : rows) EXPECT_EQ(StepsOf(r.frames), r.steps) << r.why;
}

TEST(FixedStepTest, GameTimeKeepsUpWithTheWallClockAtAnyFrameRate) {
    for (double fps : {24.0, 50.0, 59.94, 60.0, 75.0, 144.0, 240.0}) {
        FixedStep clock;
        long steps = 0;
        // The cast truncates: 59.94 * 30 = 1798.2 gives 1798 frames, so the check uses frames /
        // fps instead of 30 s.
        const int frames = static_cast<int>(fps * 30);  // half a minute
        for (int i = 0; i < frames; ++i) steps += clock.Advance(1.0 / fps);
        EXPECT_NEAR(steps * kStep, frames / fps, kStep) << fps << " frames a second";
    }
}

TEST(FixedStepTest, APauseDropsTheTimeGatheredTowardsTheNextStep) {
    FixedStep clock;
    EXPECT_EQ(clock.Advance(kStep * 0.7), 0);
    clock.Reset();
    // Had the 0.7 been kept, 0.7 + 0.5 = 1.2 steps would have run one.
    EXPECT_EQ(clock.Advance(kStep * 0.5), 0) << "the 0.7 step before the pause is gone";
}

TEST(FixedStepTest, AFrameThatWaitedOnPurposeMayRunMoreThanTheUsualCap) {
    FixedStep clock;
    // The second argument raises the cap for this call only: 0.1 s is six steps, under 7.
    EXPECT_EQ(clock.Advance(0.1, 7), 6) << "a 0.1 s rest tick runs all six of its steps";
    EXPECT_EQ(clock.Advance(0.1), 4) << "without the wait, the usual cap";
}
