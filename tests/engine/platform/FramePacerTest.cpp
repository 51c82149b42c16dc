#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <csignal>

#include "engine/platform/QuitSignal.h"

namespace engine {
namespace {

// A fake clock: frames take `work` seconds, sleeps advance the clock exactly.
class FramePacerTest : public ::testing::Test {
protected:
    double now = 0.0;
    FramePacer pacer{[this] { return now; }, [this](double s) { now += s; }};

    // Runs frames the way the game loop does: rate set every frame, then a swap.
    double SecondsFor(int frames, double work, int rate = 60) {
        const double start = now;
        for (int i = 0; i < frames; ++i) {
            pacer.SetTargetFrameRate(rate);
            now += work;
            pacer.FrameDone();
        }
        return now - start;
    }
};

TEST_F(FramePacerTest, HoldsTheRateWhenTheSameRateIsSetEveryFrame) {
    SecondsFor(1, 0.001);  // anchors the schedule
    EXPECT_NEAR(SecondsFor(600, 0.002), 10.0, 1.0 / 60);
    EXPECT_NEAR(SecondsFor(300, 0.002, 30), 10.0, 1.0 / 30);
}

TEST_F(FramePacerTest, SlowFramesRunUnpacedAndUnpacedRateNeverSleeps) {
    EXPECT_NEAR(SecondsFor(60, 0.05), 3.0, 1e-9);  // 20 a second: nothing to wait for
    EXPECT_NEAR(SecondsFor(100, 0.001, 0), 0.1, 1e-9);
}

TEST(QuitSignalTest, TerminationAndInterruptAreQuitRequests) {
    for (int sig : {SIGTERM, SIGINT}) {
        QuitSignal::Reset();
        QuitSignal::Install();
        EXPECT_FALSE(QuitSignal::Received());
        std::raise(sig);
        EXPECT_TRUE(QuitSignal::Received()) << sig;
    }
    QuitSignal::Reset();
}

}  // namespace
}  // namespace engine
