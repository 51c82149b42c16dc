/*
 * Drives AudioSource components through engine frames and reads what they asked of a
 * NullAudioDevice, so no sound hardware is needed. The fixture installs the device as the current
 * one before each test, and playing a source adds an entry to the device's record in call order.
 * Tests then advance time with StepSeconds and compare the entries' clip, volume, mode, times and
 * stopped flag with the expected ones. Clip lengths and frame lengths are chosen together, so
 * changing one can move a check past the end of a clip.
 */
#include <gtest/gtest.h>

#include "TestSounds.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;
using engine::test::MakeClip;

namespace {

// Plays a hit at once and a second clip after a delay, the way the target
// holder sounds a break-up.
class BreakSound : public Component {
public:
    static constexpr const char* kTypeName = "BreakSound";
    std::shared_ptr<AudioClip> hit, after;

    // Needs an AudioSource on the same object. The hit plays inside this call; the second clip
    // waits in a task that engine frames resume.
    void Sound(float delay) {
        Owner().GetComponent<AudioSource>()->PlayOneShot(hit);
        StartTask(PlayAfter(delay));
    }

private:
    // The delay is taken by value, so the suspended coroutine keeps its own copy. The source and
    // the clip are looked up only on resuming.
    FrameTask PlayAfter(float delay) {
        co_await Seconds{delay};
        Owner().GetComponent<AudioSource>()->PlayOneShot(after);
    }
};

}  // namespace

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { AudioDevice::SetCurrent(&device); }
    // Runs before the members are destroyed. The device is declared after the engine and so is
    // destroyed before it; uninstalling it here means that the engine's teardown finds no pointer
    // to a dead device.
    void TearDown() override { AudioDevice::SetCurrent(nullptr); }

    // The default name is the one the warning test looks for in the log, and the default clip
    // lasts 0.5 s.
    AudioSource& MakeSource(const std::string& name = "speaker") {
        AudioSource& s = engine.CreateObject(name).AddComponent<AudioSource>();
        s.clip = defaultClip;
        return s;
    }
    // Runs whole frames only: 0.1 s at 0.05 s a frame gives two. The small slack keeps a rounding
    // error in the running sum from adding one frame more.
    void StepSeconds(double seconds, float frame = 0.05f) {
        for (double t = 0; t < seconds - 1e-6; t += frame) engine.RunFrame(frame);
    }
    // The bounds-checked at() throws on a missing entry, which fails the test instead of reading
    // past the record.
    const NullAudioDevice::Played& Entry(size_t i) const { return device.Record().at(i); }

    Engine engine;
    NullAudioDevice device;
    std::shared_ptr<AudioClip> defaultClip = MakeClip(0.5, "default");
    std::shared_ptr<AudioClip> hit = MakeClip(0.3, "hit");
    std::shared_ptr<AudioClip> shortClip = MakeClip(0.4, "short");
};

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheDefaultClip) {
    AudioSource& source = MakeSource();
    source.volume = 0.5f;
    source.Play();
    source.PlayOneShot(hit);
    source.PlayOneShot(hit, 0.5f);
    source.PlayOneShot(shortClip);

    ASSERT_EQ(device.Record().size(), 4u);
    EXPECT_EQ(device.PlayingCount(), 4);
    EXPECT_EQ(Entry(1).clip, hit);
    EXPECT_EQ(Entry(2).clip, hit);
    EXPECT_EQ(Entry(3).clip, shortClip);
    EXPECT_FLOAT_EQ(Entry(1).volume, 0.5f);
    // A one-shot's own volume multiplies the source's: 0.5 * 0.5 = 0.25. The call without a volume
    // keeps the source's 0.5.
    EXPECT_FLOAT_EQ(Entry(2).volume, 0.25f);
    for (const auto& e : device.Record()) EXPECT_FALSE(e.stopped);
}

TEST_F(AudioSourceTest, PlayRestartsTheDefaultClipAndLeavesOneShotsAlone) {
    AudioSource& source = MakeSource();
    source.Play();
    source.PlayOneShot(shortClip);
    StepSeconds(0.1);
    source.Play();

    ASSERT_EQ(device.Record().size(), 3u);
    // Entries are in call order: 0 is the first Play, 1 the one-shot, 2 the restart. Only entry 0
    // may be cut off; the 0.4 s one-shot is just 0.1 s in.
    EXPECT_TRUE(Entry(0).stopped);
    EXPECT_FALSE(device.IsPlaying(Entry(0).voice));
    EXPECT_EQ(Entry(2).clip, defaultClip);
    EXPECT_GT(Entry(2).unscaledTime, Entry(0).unscaledTime);
    EXPECT_TRUE(device.IsPlaying(Entry(2).voice));
    EXPECT_TRUE(device.IsPlaying(Entry(1).voice));
}

TEST_F(AudioSourceTest, HitThenTheDelayedClip) {
    AudioSource& source = MakeSource("EnemyBase");
    BreakSound& sound = source.Owner().AddComponent<BreakSound>();
    sound.hit = hit;
    sound.after = shortClip;
    StepSeconds(0.2);
    sound.Sound(0.15f);
    StepSeconds(0.1);
    // Only 0.1 s of the 0.15 s delay has passed, so the second clip must not be in the record yet.
    ASSERT_EQ(device.Record().size(), 1u);
    StepSeconds(0.1);

    ASSERT_EQ(device.Record().size(), 2u);
    EXPECT_EQ(Entry(0).clip, hit);
    EXPECT_EQ(Entry(1).clip, shortClip);
    // The tolerance is far below the 0.05 s frame, so a wait that ended one frame early or late
    // would fail.
    EXPECT_NEAR(Entry(1).gameTime - Entry(0).gameTime, 0.15, 1e-4);
    EXPECT_TRUE(device.IsPlaying(Entry(0).voice));  // 0.3 s long: the two overlap
}

TEST_F(AudioSourceTest, PlayedOnceEndsAfterItsLengthLoopedGoesOn) {
    AudioSource& once = MakeSource("once");
    AudioSource& looped = MakeSource("looped");
    looped.loop = true;
    once.Play();
    looped.Play();
    StepSeconds(0.4);
    EXPECT_TRUE(once.IsPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(once.IsPlaying());
    // A clip that runs out by itself is not marked as stopped; the flag tells a cut-off from a
    // natural end.
    EXPECT_FALSE(Entry(0).stopped);
    // Brings the total to about 5.6 s, more than eleven lengths of the 0.5 s clip, so only looping
    // can keep it playing.
    StepSeconds(5);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_EQ(Entry(1).mode, PlayMode::Loop);
}

// A paused clip is silent and carries on where it was; nothing new starts.
TEST_F(AudioSourceTest, APausedClipIsSilentAndGoesOnFromWhereItWas) {
    AudioSource& source = MakeSource();
    EXPECT_FALSE(source.UnPause()) << "nothing played yet";
    source.Play();
    StepSeconds(0.3);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device.PlayingCount(), 0);
    // Far longer than the 0.2 s left, so a clip that ran on during the pause would have ended by
    // now.
    StepSeconds(2.0);
    ASSERT_TRUE(source.UnPause());
    EXPECT_TRUE(source.IsPlaying());
    // Resuming continues the same entry; a second one would mean that the clip had been started
    // again.
    EXPECT_EQ(device.Record().size(), 1u);
    // 0.2 s of the 0.5 s clip were left.
    StepSeconds(0.15);
    // 0.3 + 0.15 = 0.45 s played, still inside the 0.5 s clip; the next 0.1 s takes it past the
    // end.
    EXPECT_TRUE(source.IsPlaying());
    StepSeconds(0.1);
    EXPECT_FALSE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.UnPause()) << "a stopped clip has nothing to carry on";
}

// Sound runs on real time: a paused game does not hold a clip back.
TEST_F(AudioSourceTest, ClipLengthIsMeasuredInUnscaledTime) {
    AudioSource& source = MakeSource();
    engine.SetTimeScale(0);
    source.Play();
    StepSeconds(0.6);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, EverythingStopsWhenTheObjectGoesAway) {
    struct Case {
        const char* reason;
        void (*end)(SceneObject&);
    } cases[] = {
        {"deactivated", [](SceneObject& o) { o.SetActive(false); }},
        {"parent deactivated", [](SceneObject& o) { o.Parent()->SetActive(false); }},
        {"destroyed", [](SceneObject& o) { o.Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        device.ClearRecord();
        SceneObject& parent = engine.CreateObject("parent");
        AudioSource& source = engine.CreateObject("speaker", &parent).AddComponent<AudioSource>();
        source.clip = defaultClip;
        // Looping rules out a natural end, so silence afterwards can come only from the object
        // going away. The 0.3 s one-shot also far outlasts the 0.01 s frame.
        source.loop = true;
        source.Play();
        source.PlayOneShot(hit);
        c.end(source.Owner());
        // Destroy takes effect at the end of a frame, so the checks wait for one. In that case the
        // source is gone afterwards and must not be used again; the parent is still alive for its
        // own clean-up.
        engine.RunFrame(0.01f);

        EXPECT_EQ(device.PlayingCount(), 0);
        for (const auto& e : device.Record()) EXPECT_TRUE(e.stopped);
        parent.Destroy();
        engine.RunFrame(0.01f);
    }
}

TEST_F(AudioSourceTest, PlayOnActivatePlaysAtEachActivation) {
    SceneObject& object = engine.CreateObject("jingle");
    // Switched off before the component is added, so that the clip and the flag are set before the
    // first activation.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = defaultClip;
    source.playOnActivate = true;
    EXPECT_TRUE(device.Record().empty());
    object.SetActive(true);
    object.SetActive(false);
    object.SetActive(true);

    ASSERT_EQ(device.Record().size(), 2u);
    // Entry 0 comes from the first activation and was cut by the deactivation; entry 1 comes from
    // the second and is still playing.
    EXPECT_TRUE(Entry(0).stopped);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, NothingToPlayWarnsAndPlaysNothing) {
    struct Case {
        const char* reason;
        void (*play)(AudioSource&);
        const char* warning;
    } cases[] = {
        {"no default clip", [](AudioSource& s) { s.clip = nullptr; s.Play(); }, "has no clip"},
        {"no one-shot clip", [](AudioSource& s) { s.PlayOneShot(nullptr); }, "without a clip"},
        {"inactive object", [](AudioSource& s) { s.Owner().SetActive(false); s.Play(); }, "is inactive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        AudioSource& source = MakeSource();
        // Made after the source and anew for each case, so it holds only what this case's play
        // call logged.
        LogCapture log;
        c.play(source);
        // No case plays anything, so the record stays empty through the loop and needs no
        // clearing.
        EXPECT_TRUE(device.Record().empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"speaker\""));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        source.Owner().Destroy();
    }
}

// Authored clips are resource paths, resolved through the installed loader.
TEST_F(AudioSourceTest, AuthoredFieldsBindByName) {
    RegisterAudioComponents();
    const ComponentType* type = ComponentRegistry::Global().FindByName("AudioSource");
    ASSERT_NE(type, nullptr);
    // The loader captures the test's locals and the fixture by reference, so it must not stay
    // installed after the test.
    Asset::SetLoader([&](std::type_index t, const std::string& path) -> std::shared_ptr<Asset> {
        return t == typeid(AudioClip) && path == "Audios/hit" ? hit : nullptr;
    });
    SceneObject& object = engine.CreateObject("EnemyBase");
    object.SetActive(false);
    auto& source = static_cast<AudioSource&>(object.AddComponent(*type));
    const std::pair<const char*, FieldValue> fields[] = {
        {"clip", AssetPath{"Audios/hit"}}, {"volume", 0.75f}, {"loop", true}, {"playOnActivate", true}};
    for (const auto& [name, value] : fields) {
        std::string error;
        ASSERT_NE(type->FindField(name), nullptr) << name;
        EXPECT_TRUE(type->FindField(name)->set(source, value, nullptr, error)) << name << ": " << error;
    }
    // Removed before the object is activated, so the clip has to be resolved while its field is
    // set, not when it is first played.
    Asset::SetLoader(nullptr);
    // With playOnActivate set while inactive, this alone starts the clip, with the volume and loop
    // mode bound above.
    object.SetActive(true);

    ASSERT_EQ(device.Record().size(), 1u);
    EXPECT_EQ(Entry(0).clip, hit);
    EXPECT_FLOAT_EQ(Entry(0).volume, 0.75f);
    EXPECT_EQ(Entry(0).mode, PlayMode::Loop);
}

TEST_F(AudioSourceTest, WithoutAnInstalledDeviceSoundsGoToTheDefault) {
    AudioDevice::SetCurrent(nullptr);
    {
        NullAudioDevice other;
        AudioDevice::SetCurrent(&other);
    }  // a device that goes away stops being current
    AudioSource& source = MakeSource();
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The fixture's device was uninstalled at the start and must hear nothing, although it still
    // exists.
    EXPECT_TRUE(device.Record().empty());
    source.Stop();
}
