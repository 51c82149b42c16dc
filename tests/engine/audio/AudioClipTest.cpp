/*
 * Checks how sound bytes become an AudioClip in the mixing format, and how unusable input is
 * refused. WAV data comes from MakeWav or from raw bytes and goes through FromFile or FromMemory.
 * Good input is judged by length, sample count and peak level; bad input must give a null clip and
 * an error that the test's LogCapture sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "TestSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::test;

namespace {

struct LayoutCase {
    const char* reason;
    WavLayout layout;
};

// Returns the largest absolute sample of one channel, or 0 for a clip without samples. Samples are
// widened to int because the magnitude of -32768 does not fit in 16 bits.
int PeakOfChannel(const AudioClip& clip, int channel) {
    int peak = 0;
    auto s = clip.Samples();
    // Channels are interleaved, so with two of them channel 1 is read at indexes 1, 3, 5 and so
    // on.
    for (size_t i = static_cast<size_t>(channel); i < s.size(); i += AudioClip::kChannels)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

}  // namespace

// Clips load with no audio device open, as in every test of this file.
TEST(AudioClipTest, DecodesWavOfEveryCommonLayoutIntoTheMixingFormat) {
    const LayoutCase cases[] = {
        {"8-bit unsigned at a low rate: resampled up", {WavSample::U8, 1, 22050}},
        {"mono: spread over both channels", {WavSample::S16, 1, 44100}},
        {"already the mixing format", {WavSample::S16, 2, 44100}},
        {"float at 48 kHz: resampled down", {WavSample::F32, 2, 48000}},
    };
    ScratchFolder folder;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each layout overwrites the same file, so a case must load its clip before the next one
        // starts.
        auto path = folder.Write("tone.wav", MakeWav(c.layout, 0.25));
        auto clip = AudioClip::FromFile(path.string());
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), path.string());
        // Resampling may round by a frame, but never drops the tail.
        EXPECT_NEAR(static_cast<double>(clip->SampleCount()), 0.25 * AudioClip::kSampleRate, 2);
        // The two frames of slack allowed above are about 0.000045 s at 44100 Hz, which fits
        // within this tolerance.
        EXPECT_NEAR(clip->LengthSeconds(), 0.25, 1e-4);
        EXPECT_EQ(clip->Samples().size(), static_cast<size_t>(clip->SampleCount()) * AudioClip::kChannels);
        // Half amplitude survives every conversion, on both channels.
        EXPECT_NEAR(PeakOfChannel(*clip, 0), 16384, 800);
        // 16384 is half of the 16-bit full scale of 32768; 800 leaves about 5% for resampling and
        // rounding.
        EXPECT_NEAR(PeakOfChannel(*clip, 1), 16384, 800);
    }
}

TEST(AudioClipTest, SamplesInTheMixingFormatPassUnchanged) {
    std::vector<uint8_t> wav = MakeWav({WavSample::S16, 2, 44100}, 0.1);
    auto clip = AudioClip::FromMemory(wav, "tone");
    ASSERT_NE(clip, nullptr);
    // Asserted before the comparison because std::equal runs for as many samples as the clip holds
    // and would read past the WAV bytes if the clip were longer. 0.1 s at 44100 Hz is 4410 frames.
    ASSERT_EQ(clip->SampleCount(), 4410);
    // 12 bytes of RIFF header, 8 + 16 of format chunk and 8 of data chunk header.
    constexpr size_t kHeader = 44;
    EXPECT_TRUE(std::equal(clip->Samples().begin(), clip->Samples().end(),
                           reinterpret_cast<const int16_t*>(wav.data() + kHeader)));
}

TEST(AudioClipTest, BadFileGivesNoClipAndAnErrorNamingIt) {
    std::vector<uint8_t> wav = MakeWav({WavSample::S16, 1, 44100}, 0.1);
    // A duration of zero gives a WAV whose header is there but which has no sound data.
    std::vector<uint8_t> noData = MakeWav({WavSample::S16, 1, 44100}, 0.0);
    // With create set to false the path is built but nothing is written there. Cutting at 30 bytes
    // ends inside the format chunk, which spans bytes 20 to 35.
    struct Case {
        const char* reason;
        const char* file;
        std::vector<uint8_t> bytes;
        bool create;
    } cases[] = {
        {"missing file", "missing.wav", {}, false},
        {"empty file", "empty.wav", {}, true},
        {"not a sound", "notes.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, true},
        {"header cut short", "cut.wav", std::vector<uint8_t>(wav.begin(), wav.begin() + 30), true},
        {"no samples", "silent.wav", noData, true},
        {"OGG while no device is open", "garbage.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0}, true},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::string path = c.create ? folder.Write(c.file, c.bytes).string() : folder.File(c.file).string();
        // A fresh capture per case, so an error logged for an earlier file cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_EQ(AudioClip::FromFile(path), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"" + path + "\""));
    }
}

namespace {

// Overwrites four bytes in little-endian order, as WAV stores its numbers: 0xFFFFFF00 becomes 00
// FF FF FF. The caller must keep at + 4 within the buffer, since the index is not checked.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// Files that declare more than they hold, or a rate no sound has, are refused
// before the audio library allocates for them.
TEST(AudioClipTest, HostileWavFilesAreRefusedBeforeTheyAllocate) {
    const std::vector<uint8_t> wav = MakeWav({WavSample::S16, 1, 44100}, 0.01);
    // The offsets patched below hold only for this layout: format chunk size at 16, sample rate at
    // 24, bytes per second at 28 and data size at 40.
    ASSERT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    struct Case {
        const char* reason;
        size_t at;
        uint32_t value;
        const char* logged;
    } cases[] = {
        {"data chunk declaring 4 GB", 40, 0xFFFFFF00u, "declares 4294967040 bytes"},
        {"format chunk declaring 4 GB", 16, 0xFFFFFFF0u, "declares 4294967280 bytes"},
        {"a rate of 1 Hz", 24, 1, "at 1 Hz"},
        {"a rate of 2^31 Hz", 24, 0x80000000u, "rate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<uint8_t> bytes = wav;
        Put32(bytes, c.at, c.value);
        // A 16-bit mono frame takes two bytes. For 0x80000000 the product wraps to 0 in 32 bits.
        if (c.at == 24) Put32(bytes, 28, c.value * 2);  // bytes per second to match
        LogCapture log;
        EXPECT_EQ(AudioClip::FromMemory(bytes, "Audios/hostile.wav"), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Audios/hostile.wav\""));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
    }
}

// One sample at a rate the clip format resamples from converts to nothing: an
// error, with no copy into an empty buffer on the way (seen under UBSan).
TEST(AudioClipTest, ASoundThatResamplesToNothingIsRefused) {
    const uint8_t wav[] = {'R', 'I', 'F', 'F', 0x7c, 0x29, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                           1,   0,   1,   0,   0x49, 0x52, 1, 0, 0,  0x58, 0x88, 0,  1,   0,   16,  0,   'd', 'a',
                           't', 'a', 2,   0,   0,    0,    0xf5, 0x41, 0, 0};
    LogCapture log;
    // The input does hold a sample, so the refusal has to rest on the count after conversion.
    EXPECT_EQ(AudioClip::FromMemory(wav, "Audios/tiny.wav"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "holds no samples"));
}
