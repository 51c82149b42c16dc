/*
 * Drives the engine with frames of chosen lengths and checks how they turn into fixed physics
 * steps and into scaled and unscaled clocks. Small components count the steps or note the delta
 * time seen inside one. Seeded random numbers are checked here too.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;

// The steps are the scaled time divided by 0.02 s: eight frames of 0.005 s make 0.04 s, so 2
// steps, and ten of 0.02 s at half speed make 0.1 s, so 5.
TEST(FrameLoopTest, FixedStepsPerFrame) {
    struct Row {
        const char* why;
        float frame;
        int frames;
        float scale;
        int expectedSteps;
    } rows[] = {
        {"a 60 fps second holds 50 steps of 0.02 s", 1.0f / 60.0f, 60, 1.0f, 50},
        {"short frames accumulate", 0.005f, 8, 1.0f, 2},
        {"a long frame is capped at 8 steps", 1.0f, 1, 1.0f, 8},
        {"no steps at time scale 0", 0.02f, 10, 0.0f, 0},
        {"half speed halves the steps", 0.02f, 10, 0.5f, 5},
    };
    for (const Row& r : rows) {
        // A new engine for each row, so no time left over from one row adds a step to the next.
        Engine engine;
        engine.SetTimeScale(r.scale);
        auto& rec = engine.CreateObject("o").AddComponent<test::Recorder>();
        for (int i = 0; i < r.frames; ++i) engine.RunFrame(r.frame);
        EXPECT_EQ(rec.steps, r.expectedSteps) << r.why;
    }
}

TEST(FrameLoopTest, ClocksAndTimeScale) {
    Engine engine;
    engine.RunFrame(0.1f);
    engine.SetTimeScale(0.0f);
    engine.RunFrame(0.1f);
    EXPECT_NEAR(engine.GameTime(), 0.1, 1e-6);
    EXPECT_NEAR(engine.UnscaledTime(), 0.2, 1e-6);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_EQ(Time::FrameCount(), 2);
}

class StepReader : public Component {
public:
    static constexpr const char* kTypeName = "StepReader";
    float seen = 0;
    void OnPhysicsStep() override { seen = Time::DeltaTime(); }
};

TEST(FrameLoopTest, DeltaTimeInsidePhysicsStepIsTheStepLength) {
    Engine engine;
    auto& r = engine.CreateObject("o").AddComponent<StepReader>();
    // A 0.05 s frame holds two whole steps; once it ends, the delta time must be the frame's
    // length again.
    engine.RunFrame(0.05f);
    EXPECT_FLOAT_EQ(r.seen, 0.02f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
}

TEST(FrameLoopTest, RandomIsSeedable) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 10);
        EXPECT_EQ(x, b.Range(0, 10));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
    }
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its start";
}
