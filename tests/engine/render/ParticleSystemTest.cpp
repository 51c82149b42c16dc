/*
 * Drives ParticleSystem through the engine's frame loop and checks counts, motion and colours,
 * then what reaches a batching device and the pixels of a real GL frame. The fixture builds a
 * silent system, a test sets the fields it is about, starts it with Play or Emit, and steps fixed
 * frames so that the expected numbers can be worked out by hand. Loops that reuse one engine
 * destroy their system and run a zero-length frame before the next case. The image test has its
 * own engine and looks at a two-stage burst from a fixed camera.
 */
#include "support/OffscreenGl.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/WritePng.h"
#include "tests/engine/render/ColorNear.h"

namespace engine {
namespace {

// Keeps a module in the engine's frame loop for one scope.
struct ModuleScope {
    // The module is held by reference and removed in the destructor. Declare the scope after the
    // engine and the module, so that it is destroyed first and the engine isn't left with a module
    // that is gone.
    ModuleScope(Engine& e, EngineModule& m) : engine(e), module(m) { engine.AddModule(module); }
    ~ModuleScope() { engine.RemoveModule(module); }
    Engine& engine;
    EngineModule& module;
};

class ParticleSystemTest : public ::testing::Test {
protected:
    // A system that does nothing until told: stopped, no rate, no gravity,
    // particles starting still at the object and living one second.
    ParticleSystem& Make(const std::string& name, SceneObject* parent = nullptr) {
        auto& ps = engine.CreateObject(name, parent).AddComponent<ParticleSystem>();
        // The playOnActivate field can be cleared only once the component exists, so Stop() ends
        // any play that adding it may have started.
        ps.Stop();
        ps.playOnActivate = false;
        ps.looping = false;
        ps.duration = 1;
        ps.emissionRate = 0;
        ps.shapeRadius = 0;
        ps.startSpeedMin = ps.startSpeedMax = 0;
        ps.startLifetimeMin = ps.startLifetimeMax = 1;
        return ps;
    }
    void Step(float seconds, float frame = 0.05f) {
        // Rounding matters: 0.45f / 0.05f may come out just under 9, and plain truncation would
        // then run a frame too few.
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) engine.RunFrame(frame);
    }

    Engine engine;
};

TEST_F(ParticleSystemTest, BurstsEmitTheirCountWhenTheClockPassesThem) {
    struct Case {
        const char* name;
        std::vector<float> times;
        std::vector<int> counts;
        int maxParticles;
        float seconds;
        int expected;
    };
    // With frames of 0.05 s, the burst at 0.5 s is tested one frame to either side, after 9 and 11
    // frames, so float rounding of the clock can't tip the result. The burst at 1.5 s lies beyond
    // the one-second duration that Make sets.
    const Case cases[] = {
        {"burst at 0, first frame", {0}, {30}, 1000, 0.05f, 30},
        {"later burst not reached", {0, 0.5f}, {30, 20}, 1000, 0.45f, 30},
        {"later burst reached", {0, 0.5f}, {30, 20}, 1000, 0.55f, 50},
        {"capped by maxParticles", {0}, {30}, 25, 0.05f, 25},
        {"negative count", {0}, {-5}, 1000, 0.05f, 0},
        {"burst past the duration never fires", {1.5f}, {9}, 1000, 0.9f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& ps = Make(c.name);
        // Ten seconds outlasts every case, so the count shows births alone.
        ps.startLifetimeMin = ps.startLifetimeMax = 10;
        ps.burstTimes = c.times;
        ps.burstCounts = c.counts;
        ps.maxParticles = c.maxParticles;
        ps.Play();
        EXPECT_EQ(ps.ParticleCount(), 0) << "nothing before the first frame";
        Step(c.seconds);
        EXPECT_EQ(ps.ParticleCount(), c.expected);
        ps.Owner().Destroy();
        engine.RunFrame(0.0f);
    }
}

TEST_F(ParticleSystemTest, UnpairedBurstEntriesAreIgnoredWithAWarning) {
    LogCapture log;
    ParticleSystem& ps = Make("uneven");
    ps.burstTimes = {0, 0.1f};
    ps.burstCounts = {7};
    ps.Play();
    Step(0.5f);
    // Only the first time has a count, so one burst of 7 fires. The one-second lifetime keeps all
    // 7 alive at half a second.
    EXPECT_EQ(ps.ParticleCount(), 7);
    // Ten frames have run, yet the warning must appear once and not once per frame.
    EXPECT_EQ(log.Count(LogLevel::Warning, "2 burst times but 1 burst counts"), 1);
}

TEST_F(ParticleSystemTest, RateEmitsWholeParticlesAndCarriesTheFractions) {
    struct Case {
        float rate;
        int expected;
    };
    // Eight frames of 0.25 s follow. At 3.5 per second each frame owes 0.875 of a particle, so
    // dropping the fractions would give 0, while carrying them gives 8 * 0.875 = 7. These values
    // are exact in binary, so the counts can be compared for equality. A negative rate emits
    // nothing.
    for (const Case c : {Case{10, 20}, Case{3.5f, 7}, Case{0, 0}, Case{-4, 0}}) {
        SCOPED_TRACE(c.rate);
        ParticleSystem& ps = Make("rate");
        ps.looping = true;
        // The clock wraps every three frames, so a fraction lost at a wrap would show up as a
        // missing particle.
        ps.duration = 0.75f;  // a few wrap-arounds on the way
        ps.emissionRate = c.rate;
        ps.startLifetimeMin = ps.startLifetimeMax = 100;
        ps.Play();
        Step(2.0f, 0.25f);
        EXPECT_EQ(ps.ParticleCount(), c.expected);
        ps.Owner().Destroy();
        engine.RunFrame(0.0f);
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetime) {
    ParticleSystem& ps = Make("fixed");
    ps.AddBurst(0, 10);
    ps.Play();
    Step(1.0f);  // born in the first frame, so 0.95 s old
    EXPECT_EQ(ps.ParticleCount(), 10);
    // Two more frames make the particles 1.05 s old, past their one-second lifetime.
    Step(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 0);

    ParticleSystem& spread = Make("spread");
    spread.startLifetimeMin = 0.5f;
    spread.startLifetimeMax = 1.5f;
    spread.AddBurst(0, 200);
    spread.Play();
    int last = 200;
    bool someDiedEarly = false, someLivedLong = false;
    for (int frame = 0; frame < 40; ++frame) {
        Step(0.05f);
        EXPECT_LE(spread.ParticleCount(), last) << "a burst only ever shrinks";
        last = spread.ParticleCount();
        // Frame 19 is the twentieth, when the burst is 0.95 s old. That is near the middle of the
        // 0.5 to 1.5 s range, so some must be gone and some left. After 40 frames the age is 1.95
        // s and none may remain.
        if (frame == 19) {
            someDiedEarly = last < 200;
            someLivedLong = last > 0;
        }
    }
    EXPECT_TRUE(someDiedEarly && someLivedLong) << "lifetimes spread between min and max";
    EXPECT_EQ(spread.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityPullsDownInTheWorldWhateverTheObjectsPose) {
    struct Case {
        const char* name;
        float modifier;
        ParticleSpace space;
        Quat rotation;
    };
    // In the rotated local cases, gravity applied along the object's own axes would go wrong
    // visibly: upside down the particles would rise, and on its side they would drift along x.
    const Case cases[] = {
        {"none", 0, ParticleSpace::World, {}},
        {"world", 1, ParticleSpace::World, {}},
        {"world, upside down", 1, ParticleSpace::World, Quat::AngleAxis(180, Vec3::Right())},
        {"local, upside down", 1, ParticleSpace::Local, Quat::AngleAxis(180, Vec3::Right())},
        {"local, on its side", 1, ParticleSpace::Local, Quat::AngleAxis(90, Vec3::Forward())},
        {"half", 0.5f, ParticleSpace::World, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& ps = Make(c.name);
        ps.Owner().SetLocalPose({1, 2, 3}, c.rotation, Vec3::One());
        ps.gravityModifier = c.modifier;
        ps.simulationSpace = c.space;
        ps.startLifetimeMin = ps.startLifetimeMax = 5;
        ps.AddBurst(0, 3);
        ps.Play();
        Step(1.05f);  // one second of fall after the birth frame
        ASSERT_EQ(ps.ParticleCount(), 3);
        // At full gravity this is 4.905 units. Stepping by frames misses the exact curve a little:
        // adding velocity before position, for example, falls 9.81 * 0.05 * 0.05 * 210 = 5.15 over
        // 20 frames, about 5 percent more. Hence the 6 percent tolerance, with a small constant
        // for the case without gravity.
        const float fall = 0.5f * 9.81f * c.modifier;  // over one second
        for (const auto& p : ps.Particles()) {
            // Particle positions are stored in the simulation space, so they go through
            // WorldPosition before being compared with the object's place at (1, 2, 3).
            const Vec3 at = ps.WorldPosition(p);
            EXPECT_NEAR(at.x, 1, 1e-3f);
            EXPECT_NEAR(at.z, 3, 1e-3f);
            EXPECT_NEAR(2 - at.y, fall, 0.06f * fall + 1e-3f);
        }
        ps.Owner().Destroy();
        engine.RunFrame(0.0f);
    }
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectAndWorldParticlesStay) {
    for (const ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        ParticleSystem& ps = Make("mover");
        ps.simulationSpace = space;
        ps.AddBurst(0, 1);
        ps.Play();
        Step(0.1f);
        ps.Owner().SetPosition({5, 0, 0});
        Step(0.1f);
        ASSERT_EQ(ps.ParticleCount(), 1);
        // The particle is born with the object at the origin. After the move a local one is
        // carried along to x = 5 and a world one stays at 0.
        EXPECT_NEAR(ps.WorldPosition(ps.Particles()[0]).x, space == ParticleSpace::Local ? 5.0f : 0.0f, 1e-4f);
        ps.Owner().Destroy();
        engine.RunFrame(0.0f);
    }
}

TEST_F(ParticleSystemTest, SubEmittersFireAtEachParticleOnBirthOrDeath) {
    struct Case {
        SubEmitterTrigger trigger;
        int count;
        int afterFirstFrame;
        int afterParentsDied;
    };
    // Four parents with 2 pieces per birth give 8 in the very first frame, and later deaths add
    // none. With 6 pieces per death nothing shows at first, then 4 * 6 = 24 follow.
    for (const Case c : {Case{SubEmitterTrigger::Birth, 2, 8, 8}, Case{SubEmitterTrigger::Death, 6, 0, 24}}) {
        SCOPED_TRACE(c.trigger == SubEmitterTrigger::Birth ? "birth" : "death");
        ParticleSystem& parent = Make("shell");
        parent.Owner().SetPosition({3, 0, 0});
        parent.startLifetimeMin = parent.startLifetimeMax = 0.5f;
        parent.AddBurst(0, 4);
        ParticleSystem& child = Make("pieces", &parent.Owner());
        // The pieces outlive the test, so their count is the total ever emitted.
        child.startLifetimeMin = child.startLifetimeMax = 10;
        parent.AddSubEmitter(child, c.trigger, c.count);
        ASSERT_EQ(parent.SubEmittersCount(), 1);
        EXPECT_EQ(parent.GetSubEmitterSystem(0), &child);
        // An index past the end reads as null.
        EXPECT_EQ(parent.GetSubEmitterSystem(1), nullptr);

        parent.Play();
        Step(0.05f);
        EXPECT_EQ(parent.ParticleCount(), 4);
        EXPECT_EQ(child.ParticleCount(), c.afterFirstFrame);
        // The parents are now 0.6 s old, past their 0.5 s lifetime.
        Step(0.6f);
        EXPECT_EQ(parent.ParticleCount(), 0);
        EXPECT_EQ(child.ParticleCount(), c.afterParentsDied);
        for (const auto& p : child.Particles()) EXPECT_NEAR((child.WorldPosition(p) - Vec3{3, 0, 0}).Magnitude(), 0, 1e-4f);
        EXPECT_FALSE(child.IsPlaying()) << "driven by the parent, not played";

        parent.Owner().Destroy();
        engine.RunFrame(0.0f);
    }
}

TEST_F(ParticleSystemTest, SubEmittersChainAndARemovedOneReadsAsNone) {
    ParticleSystem& shell = Make("shell");
    shell.startLifetimeMin = shell.startLifetimeMax = 0.2f;
    shell.AddBurst(0, 3);
    ParticleSystem& burst = Make("burst");
    burst.startLifetimeMin = burst.startLifetimeMax = 0.2f;
    ParticleSystem& sparks = Make("sparks");
    sparks.startLifetimeMin = sparks.startLifetimeMax = 10;
    shell.AddSubEmitter(burst, SubEmitterTrigger::Death, 5);
    burst.AddSubEmitter(sparks, SubEmitterTrigger::Death, 2);
    shell.Play();
    Step(1.0f);
    // Three shells die into 5 bursts each, and each of those 15 dies into 2 sparks, 30 in all. The
    // two short stages take about 0.4 s, well inside the second that was run, and the sparks live
    // for 10 s.
    EXPECT_EQ(sparks.ParticleCount(), 3 * 5 * 2);

    sparks.Owner().Destroy();
    engine.RunFrame(0.05f);
    // The destroyed target reads as null while its entry keeps its index, so code that walks the
    // entries must check each system it gets.
    EXPECT_EQ(burst.GetSubEmitterSystem(0), nullptr);
    EXPECT_EQ(burst.SubEmittersCount(), 1) << "the entry stays, empty";
    shell.Play();
    Step(1.0f);  // dies into a removed sub-emitter without harm
    EXPECT_EQ(burst.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, BirthSubEmittersThatListEachOtherStopAtADepthLimit) {
    LogCapture log;
    ParticleSystem& a = Make("a");
    ParticleSystem& b = Make("b");
    // The cap is raised far above the limit checked below, so that it can't be what stops the
    // recursion.
    a.maxParticles = b.maxParticles = 100000;
    a.AddSubEmitter(b, SubEmitterTrigger::Birth, 2);
    b.AddSubEmitter(a, SubEmitterTrigger::Birth, 2);
    a.Emit(1);
    EXPECT_GT(b.ParticleCount(), 0);
    // Each birth causes two in the other system, so the generations run 1, 2, 4, 8 and so on. Nine
    // of them add up to 511 and ten to 1023, so a total under 1000 means the nesting ended within
    // nine.
    EXPECT_LT(a.ParticleCount() + b.ParticleCount(), 1000);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sub-emitters nest deeper"));
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLiveParticlesPlayOut) {
    ParticleSystem& ps = Make("fountain");
    ps.looping = true;
    ps.emissionRate = 20;
    ps.startLifetimeMin = ps.startLifetimeMax = 2;
    ps.Play();
    Step(1.0f, 0.25f);
    // Four frames at 20 per second bring 5 particles each.
    EXPECT_EQ(ps.ParticleCount(), 20);
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    Step(0.5f, 0.25f);
    EXPECT_EQ(ps.ParticleCount(), 20) << "no new ones, none old enough to die";
    // The last five were born in the fourth frame and have now aged eight frames of 0.25 s,
    // exactly their 2 s lifetime. A particle must go when its age reaches the lifetime, not a
    // frame later.
    Step(1.5f, 0.25f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());

    ps.Play();
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsPlaying()) << "clearing keeps the clock running";
}

TEST_F(ParticleSystemTest, LoopingRepeatsItsCycleAndOneShotEndsAfterOne) {
    for (const bool looping : {true, false}) {
        SCOPED_TRACE(looping ? "looping" : "one-shot");
        ParticleSystem& ps = Make("pulse");
        ps.looping = looping;
        ps.duration = 1;
        ps.startLifetimeMin = ps.startLifetimeMax = 0.5f;
        ps.AddBurst(0, 10);
        // Counts every particle ever born.
        ParticleSystem& births = Make("births");
        // Long-lived and fed once per birth, these particles stand as a running total while those
        // of the pulse system come and go.
        births.startLifetimeMin = births.startLifetimeMax = 100;
        ps.AddSubEmitter(births, SubEmitterTrigger::Birth, 1);
        ps.Play();
        Step(0.6f, 0.1f);
        EXPECT_TRUE(ps.IsPlaying());
        Step(1.7f, 0.1f);  // 2.3 s in: a looping cycle has just burst for the third time
        EXPECT_EQ(ps.IsPlaying(), looping);
        EXPECT_EQ(ps.ParticleCount(), looping ? 10 : 0);
        // Looping, the burst fires at 0, 1 and 2 s, which makes 30 births, and only the last ten
        // are still within their 0.5 s lifetime. The one-shot fired once and all of its particles
        // are dead.
        EXPECT_EQ(births.ParticleCount(), looping ? 30 : 10);

        ps.Play();  // a finished one-shot starts over; a playing one goes on
        Step(0.1f, 0.1f);
        // Restarting the finished one-shot fires its burst again, 10 + 10. Calling Play() on the
        // looping system must not rewind it, or a fourth burst would make 40.
        EXPECT_EQ(births.ParticleCount(), looping ? 30 : 20);
        ps.Owner().Destroy();
        births.Owner().Destroy();
        engine.RunFrame(0.0f);
    }
}

TEST_F(ParticleSystemTest, DeactivatingTheObjectOrAParentStopsAndClears) {
    SceneObject& holder = engine.CreateObject("holder");
    for (const bool viaParent : {false, true}) {
        for (const bool playOnActivate : {true, false}) {
            SCOPED_TRACE(std::string(viaParent ? "parent" : "own") + (playOnActivate ? ", replays" : ", stays off"));
            ParticleSystem& ps = Make("spray", &holder);
            ps.looping = true;
            ps.emissionRate = 40;
            ps.playOnActivate = playOnActivate;
            // Play() is called by hand in all four combinations, so they start alike and
            // playOnActivate matters only at the reactivation below.
            ps.Play();
            Step(0.5f);
            ASSERT_GT(ps.ParticleCount(), 0);
            SceneObject& toggled = viaParent ? holder : ps.Owner();
            // Particles and playing state must be gone as soon as this returns, with no frame in
            // between, also when it is the parent that is switched off.
            toggled.SetActive(false);
            EXPECT_EQ(ps.ParticleCount(), 0);
            EXPECT_FALSE(ps.IsPlaying());
            ps.Emit(5);
            EXPECT_EQ(ps.ParticleCount(), 0) << "an inactive system emits nothing";
            Step(0.5f);
            toggled.SetActive(true);
            EXPECT_EQ(ps.IsPlaying(), playOnActivate);
            Step(0.5f);
            EXPECT_EQ(ps.ParticleCount() > 0, playOnActivate);
            ps.Owner().Destroy();
            engine.RunFrame(0.0f);
        }
    }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto run = [this](uint64_t seed) {
        // The generator belongs to the engine and runs on from one call to the next, so it is
        // seeded again before each system is made.
        engine.GetRandom().Seed(seed);
        ParticleSystem& ps = Make("seeded");
        ps.shape = ParticleShapeKind::Sphere;
        ps.shapeRadius = 0.3f;
        ps.startSpeedMin = 1;
        ps.startSpeedMax = 4;
        ps.startLifetimeMin = 1;
        ps.startLifetimeMax = 2;
        ps.gravityModifier = 0.5f;
        ps.AddBurst(0, 25);
        ps.Play();
        Step(0.5f);
        std::vector<float> out;
        for (const auto& p : ps.Particles()) out.insert(out.end(), {p.position.x, p.position.y, p.position.z});
        ps.Owner().Destroy();
        engine.RunFrame(0.0f);
        return out;
    };
    const auto first = run(42);
    // 25 particles with three coordinates each. The shortest lifetime is 1 s, so none has died
    // after half a second.
    EXPECT_EQ(first.size(), 75u);
    // The floats are compared exactly, so a change in the number or order of random draws breaks
    // this for the system.
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticlesAsTheyShould) {
    struct Case {
        const char* name;
        ParticleShapeKind kind;
        float angle;
    };
    const Case cases[] = {{"sphere", ParticleShapeKind::Sphere, 0},
                          {"hemisphere", ParticleShapeKind::Hemisphere, 0},
                          {"cone", ParticleShapeKind::Cone, 30},
                          {"box", ParticleShapeKind::Box, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& ps = Make(c.name);
        ps.shape = c.kind;
        ps.shapeRadius = 0.5f;
        ps.coneAngle = c.angle;
        ps.boxSize = {2, 0.5f, 1};
        ps.startSpeedMin = ps.startSpeedMax = 1;
        // Emit() works without Play() and no frame is run after it, so the loop below sees
        // positions and velocities just as the shape produced them.
        ps.Emit(300);
        ASSERT_EQ(ps.ParticleCount(), 300);
        int downwards = 0;
        for (const auto& p : ps.Particles()) {
            const Vec3 dir = p.velocity.Normalized();
            EXPECT_NEAR(p.velocity.Magnitude(), 1, 1e-4f);
            if (dir.y < 0) ++downwards;
            switch (c.kind) {
                case ParticleShapeKind::Sphere:
                case ParticleShapeKind::Hemisphere:
                    EXPECT_LE(p.position.Magnitude(), 0.5f + 1e-4f);
                    break;
                case ParticleShapeKind::Cone:
                    EXPECT_NEAR(p.position.y, 0, 1e-5f);
                    EXPECT_LE(std::hypot(p.position.x, p.position.z), 0.5f + 1e-4f);
                    // The smallest allowed y of a unit direction is cos(30 degrees), about 0.866,
                    // because the cone opens around +y.
                    EXPECT_GE(dir.y, std::cos(30.0f * 3.14159265f / 180) - 1e-4f) << "within the cone";
                    break;
                case ParticleShapeKind::Box:
                    // The box is centred on the object, so the limits are half of boxSize: 1, 0.25
                    // and 0.5.
                    EXPECT_LE(std::fabs(p.position.x), 1.0f);
                    EXPECT_LE(std::fabs(p.position.y), 0.25f);
                    EXPECT_LE(std::fabs(p.position.z), 0.5f);
                    EXPECT_EQ(dir, Vec3::Up());
                    break;
            }
        }
        if (c.kind == ParticleShapeKind::Sphere) {
            // An even spread sends about 150 of the 300 downwards, so 100 leaves ample room for
            // chance.
            EXPECT_GT(downwards, 100) << "all round";
        } else {
            EXPECT_EQ(downwards, 0) << "opens upwards";
        }
        ps.Owner().Destroy();
        engine.RunFrame(0.0f);
    }
}

TEST_F(ParticleSystemTest, PaletteColoursAreUsedAsGivenAndTwoColoursMix) {
    ParticleSystem& ps = Make("palette");
    ps.colorMode = ParticleColorMode::Palette;
    ps.palette = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    ps.Emit(60);
    std::set<std::tuple<float, float, float>> seen;
    for (const auto& p : ps.Particles()) seen.insert({p.color.r, p.color.g, p.color.b});
    // The set compares exact floats, so three entries mean that each palette colour was drawn and
    // none was blended or altered. With 60 draws, missing one of the three by chance is next to
    // impossible.
    EXPECT_EQ(seen.size(), 3u);

    ParticleSystem& mix = Make("mix");
    mix.startColor = {1, 0, 0};
    mix.startColorB = {0, 0, 1};
    mix.Emit(60);
    for (const auto& p : mix.Particles()) {
        // A blend from red to blue at t is (1 - t, 0, t), so at t = 0.25 it is (0.75, 0, 0.25).
        // Red and blue always add up to 1 and green stays 0.
        EXPECT_NEAR(p.color.r + p.color.b, 1, 1e-5f);
        EXPECT_EQ(p.color.g, 0);
    }

    LogCapture log;
    ParticleSystem& empty = Make("empty palette");
    empty.colorMode = ParticleColorMode::Palette;
    empty.startColor = {0.5f, 0.5f, 0.5f};
    // With both start colours equal, the fallback blend can give only one result, which makes the
    // colour predictable.
    empty.startColorB = empty.startColor;
    empty.looping = true;
    empty.emissionRate = 20;
    empty.Play();
    Step(0.5f);
    ASSERT_GT(empty.ParticleCount(), 0);
    EXPECT_TRUE(ColorNear(empty.Particles()[0].color, {0.5f, 0.5f, 0.5f}));
    // One particle is due in each of the ten frames, but the warning comes only once.
    EXPECT_EQ(log.Count(LogLevel::Warning, "empty palette"), 1);
}

TEST_F(ParticleSystemTest, RegisteredWithTheRenderComponentsAndAuthoredByName) {
    RegisterRenderComponents();
    for (const char* name : {"MeshRenderer", "Camera", "Light", "LineRenderer", "ParticleSystem"})
        EXPECT_NE(ComponentRegistry::Global().FindByName(name), nullptr) << name;
    const ComponentType* type = ComponentRegistry::Global().FindByName("ParticleSystem");
    ASSERT_NE(type, nullptr);
    const FieldInfo* subs = type->FindField("subEmitters");
    ASSERT_NE(subs, nullptr);
    EXPECT_TRUE(subs->isList);
    EXPECT_EQ(subs->kind, FieldKind::ComponentRef);

    ParticleSystem& ps = Make("authored");
    std::string error;
    // The two lists have different lengths between these calls. That does no harm, since no frame
    // runs until both are set.
    ASSERT_TRUE(type->FindField("burstCounts")->set(ps, FieldValue::List({12}), &ps.Owner(), error)) << error;
    ASSERT_TRUE(type->FindField("burstTimes")->set(ps, FieldValue::List({0.0f}), &ps.Owner(), error)) << error;
    ps.Play();
    Step(0.05f);
    EXPECT_EQ(ps.ParticleCount(), 12);
}

// Through the render world onto a device that only batches.
TEST_F(ParticleSystemTest, EachLiveParticleIsOneInstanceOfAFewBatches) {
    NullRenderDevice device;
    RenderWorld world(device);
    const ModuleScope drawing(engine, world);
    SceneObject& eye = engine.CreateObject("camera");
    eye.SetPosition({0, 0, -10});
    eye.AddComponent<Camera>();

    ParticleSystem& quads = Make("quads");
    quads.startLifetimeMin = quads.startLifetimeMax = 5;
    quads.AddBurst(0, 50);
    quads.Play();
    ParticleSystem& cubes = Make("cubes");
    cubes.renderMode = ParticleRenderMode::Cube;
    cubes.fadeOutFraction = 0.5f;
    cubes.startLifetimeMin = cubes.startLifetimeMax = 5;
    cubes.AddBurst(0, 20);
    cubes.Play();
    // One frame is enough: the particles are born in it and must also be drawn in it.
    engine.RunFrame(0.05f);

    const DrawBatcher& b = device.Batcher();
    ASSERT_EQ(b.MeshBatches().size(), 1u);
    EXPECT_EQ(b.MeshBatches()[0].instances.size(), 50u);
    EXPECT_EQ(b.MeshBatches()[0].blend, BlendMode::Opaque);
    ASSERT_EQ(b.FaceBatches().size(), 1u) << "cubes go through the face batches";
    EXPECT_EQ(b.FaceBatches()[0].blend, BlendMode::Transparent) << "fading needs blending";
    EXPECT_GE(b.FaceBatches()[0].instances.size(), 20u);
    // A viewer outside a cube sees one to three of its faces, so 20 cubes give between 20 and 60
    // face instances.
    EXPECT_LE(b.FaceBatches()[0].instances.size(), 60u) << "at most three faces of a cube face the camera";

    // The two systems are emptied in different ways, one by deactivating its object and the other
    // by stopping and clearing it. Neither may leave an instance in the next frame.
    quads.Owner().SetActive(false);
    cubes.Stop();
    cubes.Clear();
    engine.RunFrame(0.05f);
    EXPECT_EQ(device.LastFrameStats().instances, 0);
}

// Pixels of a confetti burst, drawn by the GL device under SDL's offscreen
// driver; skipped where no OpenGL 3.3 context can be made.
class ParticleImageTest : public ::test::OffscreenGlSuite<360, 640> {};

// Shells thrown up and out that burst into spinning paper pieces where they die.
ParticleSystem& MakeConfetti(Engine& engine, const Vec3& at, const std::vector<Color>& colours) {
    SceneObject& root = engine.CreateObject("Confetti");
    root.SetPosition(at);
    auto& shells = root.AddComponent<ParticleSystem>();
    shells.Stop();
    shells.playOnActivate = false;
    shells.looping = false;
    shells.duration = 1;
    shells.emissionRate = 0;
    shells.AddBurst(0, 20);
    shells.shape = ParticleShapeKind::Cone;
    shells.coneAngle = 60;
    shells.shapeRadius = 0.1f;
    shells.startSpeedMin = 5;
    shells.startSpeedMax = 8;
    shells.startLifetimeMin = 0.35f;
    shells.startLifetimeMax = 0.5f;
    shells.startSizeMin = shells.startSizeMax = 0.12f;
    shells.gravityModifier = 0.8f;
    shells.drag = 1;
    shells.colorMode = ParticleColorMode::Palette;
    shells.palette = colours;

    SceneObject& piecesObject = engine.CreateObject("Pieces", &root);
    auto& pieces = piecesObject.AddComponent<ParticleSystem>();
    pieces.Stop();
    pieces.playOnActivate = false;
    pieces.emissionRate = 0;
    pieces.shape = ParticleShapeKind::Sphere;
    pieces.shapeRadius = 0.05f;
    pieces.startSpeedMin = 1.5f;
    pieces.startSpeedMax = 3.5f;
    pieces.startLifetimeMin = 2.5f;
    pieces.startLifetimeMax = 3.5f;
    pieces.startSizeMin = 0.1f;
    pieces.startSizeMax = 0.18f;
    pieces.startRotationMin = 0;
    pieces.startRotationMax = 360;
    pieces.spinSpeedMin = -400;
    pieces.spinSpeedMax = 400;
    pieces.flipSpeedMin = 200;
    pieces.flipSpeedMax = 600;
    pieces.gravityModifier = 0.25f;
    pieces.drag = 1.6f;
    pieces.endSizeFactor = 0.7f;
    pieces.fadeOutFraction = 0.25f;
    pieces.colorMode = ParticleColorMode::Palette;
    pieces.palette = colours;
    pieces.maxParticles = 2000;
    // The 20 shells release 16 pieces each, 320 in all, well below the cap of 2000. Shells die
    // after 0.35 to 0.5 s and pieces live for at least 2.5 s, so one second after the start the
    // shells are gone and no piece has died yet.
    shells.AddSubEmitter(pieces, SubEmitterTrigger::Death, 16);
    return shells;
}

TEST_F(ParticleImageTest, ConfettiBurstShowsColouredPiecesSpreadAroundWhereItWasPlayed) {
    const Color backdrop{0.12f, 0.14f, 0.22f};
    const std::vector<Color> colours = {{1.0f, 0.25f, 0.35f}, {1.0f, 0.85f, 0.15f}, {0.25f, 0.85f, 0.35f},
                                        {0.25f, 0.55f, 1.0f}, {0.75f, 0.35f, 1.0f}, {1.0f, 0.55f, 0.1f}};
    Engine engine;
    RenderWorld world(Gl());
    world.SetViewport(kWidth, kHeight);
    const ModuleScope drawing(engine, world);
    SceneObject& eye = engine.CreateObject("camera");
    eye.SetPosition({0, 1, -10});
    Camera& camera = eye.AddComponent<Camera>();
    // Equal top and bottom colours make the background flat, so the scan below can take every
    // pixel that differs from it as part of a piece.
    camera.backgroundBottom = camera.backgroundTop = backdrop;

    // Played to the right of the view's centre.
    ParticleSystem& confetti = MakeConfetti(engine, {1.2f, -0.5f, 0}, colours);
    confetti.Play();
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60);  // one second in
    // More than 200 of the possible 320 pieces must exist before the pixels are worth judging. It
    // is an ASSERT because the image checks mean nothing without them.
    ASSERT_GT(confetti.GetSubEmitterSystem(0)->ParticleCount(), 200);
    const auto image = Gl().ReadPixels();
    ASSERT_TRUE(image.has_value());
    // The picture is left in the temp directory to be looked at; the test doesn't read it back.
    WritePng((std::filesystem::temp_directory_path() / "vc_particles_confetti.png").string(), *image);

    int covered = 0;
    // The bounds start inverted, so the first covered pixel sets both ends.
    int minX = kWidth, maxX = 0, minY = kHeight, maxY = 0;
    double sumX = 0;
    std::vector<int> perColour(colours.size(), 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color c = image->GetPixel(x, y);
            if (ColorNear(c, backdrop, 4.0f / 255)) continue;
            ++covered;
            sumX += x;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            // Blended pixels may match no palette colour. They still count as covered but add to
            // no colour's tally.
            for (size_t k = 0; k < colours.size(); ++k)
                if (ColorNear(c, colours[k], 3.0f / 255)) ++perColour[k];
        }
    // The view has 360 * 640 = 230400 pixels, so the pieces must cover more than 2304 and fewer
    // than 76800 of them.
    EXPECT_GT(covered, kWidth * kHeight / 100) << "pieces are visible";
    EXPECT_LT(covered, kWidth * kHeight / 3) << "pieces, not a wall of colour";
    for (size_t k = 0; k < colours.size(); ++k) EXPECT_GT(perColour[k], 30) << "colour " << k << " shows";
    EXPECT_GT(maxX - minX, kWidth / 3) << "spread out sideways";
    EXPECT_GT(maxY - minY, kHeight / 5) << "spread out vertically";
    // The projection uses the scene's own camera and the image size, so the burst's origin comes
    // out in the pixel coordinates of the scan.
    const RenderCamera view = camera.ToRenderCamera();
    const Vec3 origin = view.WorldToScreen({1.2f, -0.5f, 0}, kWidth, kHeight);
    EXPECT_TRUE(minX < origin.x && origin.x < maxX && minY < origin.y && origin.y < maxY) << "around where it was played";
    // The sum is a double, so with nothing covered the division gives NaN, and the comparison
    // fails instead of the program stopping.
    EXPECT_GT(sumX / covered, kWidth / 2.0) << "on the right, where it was played";
    EXPECT_TRUE(ColorNear(image->GetPixel(4, 4), backdrop, 4.0f / 255)) << "far corner untouched";
}

}  // namespace
}  // namespace engine
