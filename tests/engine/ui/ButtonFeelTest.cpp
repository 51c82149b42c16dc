// How a press feels: the button dips and springs back in unscaled time, and a
// click sounds unless the game has turned sound off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

using test::At;
using test::UiScene;

class ButtonFeelTest : public UiScene {
protected:
    ButtonFeelTest() {
        RegisterStandardLoaders();
        AudioDevice::SetCurrent(&audio);
    }
    ~ButtonFeelTest() override {
        Button::SetSoundSwitch(nullptr);
        AudioDevice::SetCurrent(nullptr);
    }

    Button& AddOkButton() { return AddButton(AddCanvas(), "Ok", At({100, 100}, {200, 100})); }
    // The drawn width of the button: what the player sees shrink.
    float DrawnWidth() {
        const auto& quads = DrawQuads();
        EXPECT_EQ(quads.size(), 1u);
        return quads.empty() ? 0.0f : quads.front().max.x - quads.front().min.x;
    }
    // Frames of `seconds` wall time each, at the engine's current time scale.
    void Frames(int count, float seconds = 0.01f) {
        for (int i = 0; i < count; ++i) engine.RunFrame(seconds);
    }
    // The clicks the audio device was asked to play.
    int ClicksHeard() {
        const auto click = Resources::Load<AudioClip>(Button::kClickSound);
        return static_cast<int>(std::count_if(audio.Record().begin(), audio.Record().end(),
                                              [&](const NullAudioDevice::Played& p) { return p.clip == click; }));
    }

    NullAudioDevice audio;
};

TEST_F(ButtonFeelTest, APressDipsTo092AndSpringsBackWithinTheTimeInUnscaledTime) {
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
        engine.SetTimeScale(timeScale);
        Button& b = AddOkButton();
        Frame();
        EXPECT_FLOAT_EQ(DrawnWidth(), 200.0f);

        Press({150, 150});
        engine.RunFrame(0.0f);  // the press's own frame
        EXPECT_NEAR(DrawnWidth(), 200.0f * 0.92f, 0.01f);
        // A quick tap: the release does not snap it back.
        Release({150, 150});
        Frames(3);  // 0.03 s
        const float early = DrawnWidth();
        EXPECT_GT(early, 200.0f * 0.92f);
        EXPECT_LT(early, 199.0f);
        Frames(5);  // 0.08 s: further back, still not whole
        const float later = DrawnWidth();
        EXPECT_GT(later, early);
        EXPECT_LT(later, 200.0f);
        Frames(4);  // 0.12 s
        EXPECT_NEAR(DrawnWidth(), 200.0f, 0.01f);
        Frame();
        EXPECT_FLOAT_EQ(DrawnWidth(), 200.0f);
        EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});

        // Held down: the dip still lasts the same time, not as long as the finger.
        Press({150, 150});
        Frames(13);
        EXPECT_FLOAT_EQ(DrawnWidth(), 200.0f);
        Release({150, 150});
        Frame();
        EXPECT_FLOAT_EQ(DrawnWidth(), 200.0f);

        engine.Destroy(*b.Owner().Parent());
        Frame();
        clicks.clear();
    }
}

TEST_F(ButtonFeelTest, AButtonHiddenMidPressComesBackWhole) {
    Button& b = AddOkButton();
    Press({150, 150});
    Frame();
    b.Owner().SetActive(false);
    b.Owner().SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(DrawnWidth(), 200.0f);
}

TEST_F(ButtonFeelTest, AClickSoundsOnceUnlessSoundIsOff) {
    const auto click = Resources::Load<AudioClip>(Button::kClickSound);
    ASSERT_TRUE(click);
    EXPECT_LT(click->LengthSeconds(), 0.1);  // short

    struct Case {
        const char* why;
        bool soundOn;
        float timeScale;
        Vec2 releasedAt;
        int heard;
    };
    const Case cases[] = {
        {"a tap", true, 1, {150, 150}, 1},
        {"a tap while game time stands still", true, 0, {150, 150}, 1},
        {"sound off", false, 1, {150, 150}, 0},
        {"pressed, then let go off the button", true, 1, {600, 600}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        audio.ClearRecord();
        engine.SetTimeScale(c.timeScale);
        const bool on = c.soundOn;
        Button::SetSoundSwitch([on] { return on; });
        Button& b = AddOkButton();
        Frame();
        Press({150, 150});
        Release(c.releasedAt);
        Frame();
        EXPECT_EQ(ClicksHeard(), c.heard);
        EXPECT_EQ(audio.Record().size(), static_cast<size_t>(c.heard));  // nothing else either
        engine.Destroy(*b.Owner().Parent());
        Frame();
    }
}

TEST_F(ButtonFeelTest, TheSoundToggleClicksWhenItTurnsSoundOnNotOff) {
    bool soundOn = false;
    Button::SetSoundSwitch([&soundOn] { return soundOn; });
    Button& toggle = AddOkButton();
    toggle.AddClickHandler([&soundOn] { soundOn = !soundOn; });
    Frame();
    Tap({150, 150});  // turns it on
    EXPECT_EQ(ClicksHeard(), 1);
    Tap({150, 150});  // turns it off
    EXPECT_EQ(ClicksHeard(), 1);
}

}  // namespace
}  // namespace engine
