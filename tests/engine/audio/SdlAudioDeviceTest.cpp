/*
 * Runs the audio device on SDL drivers that need no sound card and checks both the voices it
 * reports and the samples that come out. Each test picks its driver through environment variables,
 * which the fixture saves beforehand and puts back afterwards. A test that reads the mix has to
 * let the clip end and close the device first, since closing completes the file. Where SDL can't
 * open the needed driver, the tests skip instead of failing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "TestSounds.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::test;

// SDL's disk driver writes the mix to a raw file of 16-bit stereo frames;
// what lands there is what a listener would have heard.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    // Only variables that are set get saved, as copies, because a later setenv may invalidate the
    // pointer getenv returned.
    void SetUp() override {
        for (const char* name : kVariables)
            if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
    }
    void TearDown() override {
        device.Close();
        // Both are cleared before the saved ones return, so a variable that was absent before the
        // test is absent again after it.
        for (const char* name : kVariables) unsetenv(name);
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    }

    bool OpenOnDisk() {
        // The variables must be set before Open, because SDL picks its driver while opening.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", folder.File("mix.raw").c_str(), 1);
        if (!device.Open()) return false;
        // A successful Open is not enough: the device can also come up on the dummy driver, which
        // writes no file to check.
        return device.DriverName() == "disk";
    }
    // Waits for the sound to end (the disk driver runs in real time).
    void PlayToTheEnd(const std::shared_ptr<AudioClip>& clip) {
        VoiceHandle voice = device.Play(clip, 1.0f, PlayMode::Once);
        ASSERT_FALSE(voice.IsNone());
        // Gives up after about 5000 ms in sleeps of 10 ms, so a voice that never ends fails the
        // next check and doesn't hang the run.
        for (int waited = 0; device.IsPlaying(voice) && waited < 5000; waited += 10) SDL_Delay(10);
        EXPECT_FALSE(device.IsPlaying(voice));
        device.Close();  // flushes the file
    }

    static constexpr const char* kVariables[] = {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE"};
    std::vector<std::pair<std::string, std::string>> saved;
    ScratchFolder folder;
    SdlAudioDevice device;
};

TEST_F(SdlAudioDeviceTest, PlayedClipReachesTheOutput) {
    if (!OpenOnDisk()) GTEST_SKIP() << "SDL's disk audio driver can't be opened here";
    PlayToTheEnd(MakeClip(0.2, "tone"));
    std::string mix = folder.Read("mix.raw");
    // 0.2 s at 44100 frames a second and 4 bytes a frame (two 16-bit channels) is 35280 bytes.
    ASSERT_GE(mix.size(), 0.2 * 44100 * 4);
    // The tone peaks near 16384, half of full scale, so 8000 leaves ample room for loss on the
    // way.
    EXPECT_GT(PeakOfPcm16(mix), 8000);
}

TEST_F(SdlAudioDeviceTest, MutedDeviceOutputsSilence) {
    if (!OpenOnDisk()) GTEST_SKIP() << "SDL's disk audio driver can't be opened here";
    device.SetMuted(true);
    PlayToTheEnd(MakeClip(0.2, "tone"));
    std::string mix = folder.Read("mix.raw");
    // Without this check an empty file would pass as silence, since the peak of no samples is 0.
    ASSERT_GE(mix.size(), 0.2 * 44100 * 4);
    EXPECT_EQ(PeakOfPcm16(mix), 0);
}

// No sound card and a driver that fails: the game still runs, silently.
TEST_F(SdlAudioDeviceTest, UnusableDriverFallsBackToDummy) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    if (!device.Open()) GTEST_SKIP() << "not even SDL's dummy audio driver can be opened here";
    EXPECT_EQ(device.DriverName(), "dummy");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "dummy driver"));
    // Half a second keeps the voice playing through the next check, so that Stop is what ends it.
    VoiceHandle voice = device.Play(MakeClip(0.5, "tone"), 1.0f, PlayMode::Once);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.Stop(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
}

// With a device open, files other than WAV go to SDL_mixer; a corrupt one still
// gives no clip and an error.
TEST_F(SdlAudioDeviceTest, OpenDeviceStillRejectsABadFile) {
    if (!OpenOnDisk()) GTEST_SKIP() << "SDL's disk audio driver can't be opened here";
    // Starts with the OggS marker of an Ogg page but breaks off after 12 bytes, so there is no
    // sound to decode.
    auto path = folder.Write("bad.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0});
    LogCapture log;
    EXPECT_EQ(AudioClip::FromFile(path.string()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, path.string()));
}

TEST_F(SdlAudioDeviceTest, MoreOneShotsThanChannelsStealTheOldest) {
    if (!OpenOnDisk()) GTEST_SKIP() << "SDL's disk audio driver can't be opened here";
    // The first open only shows that the disk driver works; the device is then reopened with two
    // channels under the same environment.
    device.Close();
    ASSERT_TRUE(device.Open({.mixChannels = 2}));
    // Two seconds outlast the checks, so the first voice can only be gone because the third took
    // its channel.
    auto clip = MakeClip(2.0, "long");
    VoiceHandle first = device.Play(clip, 1.0f, PlayMode::Once);
    VoiceHandle second = device.Play(clip, 1.0f, PlayMode::Once);
    VoiceHandle third = device.Play(clip, 1.0f, PlayMode::Once);
    EXPECT_FALSE(device.IsPlaying(first));
    EXPECT_TRUE(device.IsPlaying(second));
    EXPECT_TRUE(device.IsPlaying(third));
}

TEST_F(SdlAudioDeviceTest, OnlyOneDeviceOwnsTheMixer) {
    if (!OpenOnDisk()) GTEST_SKIP() << "SDL's disk audio driver can't be opened here";
    SdlAudioDevice second;
    LogCapture log;
    EXPECT_FALSE(second.Open());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already open"));
    EXPECT_TRUE(device.IsOpen());
}
