/*
 * Checks the WAV writer against the byte layout of the format, and the reader against the writer's
 * output. Ramp makes clips with known samples, Encode turns them into bytes, and the tests read
 * fields at fixed offsets, decode the bytes again, or damage them first. Apart from the empty
 * file, the damaged ones start from the same valid bytes and change a few, and each must be
 * refused with its own message. The last tests go through paths on disk.
 */
#include <gtest/gtest.h>

#include "CaseName.h"

#include <filesystem>

#include "apps/content-builder/WavReader.h"
#include "apps/content-builder/WavWriter.h"
#include "engine/core/Log.h"

namespace content {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Lowest byte first. The top byte is cast before its shift because a byte promotes to int, and
// 0x80 or more shifted by 24 would run into the sign bit. There is no bounds check, so the size
// must be known first.
std::uint32_t U32At(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint32_t U16At(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::string TagAt(const Bytes& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

// Samples are interleaved, so there are frames * channels of them. Long ramps wrap in the cast: i
// = 53 gives 32841, stored as -32695. Neighbouring samples differ, so a lost or swapped one shows
// up in a comparison.
PcmClip Ramp(int channels, int frames) {
    PcmClip clip;
    clip.channels = channels;
    for (int i = 0; i < frames * channels; ++i) clip.samples.push_back(static_cast<std::int16_t>(i * 997 - 20000));
    return clip;
}

TEST(WavWriter, WritesTheCanonicalHeader) {
    const Bytes b = WavWriter::Encode(Ramp(1, 10));
    ASSERT_EQ(b.size(), 44u + 20u);
    EXPECT_EQ(TagAt(b, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field: 64 - 8 = 56.
    EXPECT_EQ(U32At(b, 4), b.size() - 8);
    EXPECT_EQ(TagAt(b, 8), "WAVE");
    EXPECT_EQ(TagAt(b, 12), "fmt ");
    EXPECT_EQ(U32At(b, 16), 16u);
    EXPECT_EQ(U16At(b, 20), 1u);       // integer PCM
    EXPECT_EQ(U16At(b, 22), 1u);       // mono
    EXPECT_EQ(U32At(b, 24), 44100u);   // frames per second
    EXPECT_EQ(U32At(b, 28), 88200u);   // bytes per second
    EXPECT_EQ(U16At(b, 32), 2u);       // bytes per frame
    EXPECT_EQ(U16At(b, 34), 16u);      // bits per sample
    EXPECT_EQ(TagAt(b, 36), "data");
    EXPECT_EQ(U32At(b, 40), 20u);
    // -20000 is stored as 45536, so the 16-bit cast is needed to get the sign back.
    EXPECT_EQ(static_cast<std::int16_t>(U16At(b, 44)), -20000);
}

TEST(WavWriter, RoundTripsThroughTheReader) {
    for (const int channels : {1, 2}) {
        const PcmClip clip = Ramp(channels, 33);
        const std::optional<PcmClip> back = WavReader::Decode(WavWriter::Encode(clip));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->sampleRate, clip.sampleRate);
        EXPECT_EQ(back->channels, channels);
        EXPECT_EQ(back->samples, clip.samples);
    }
}

TEST(WavWriter, RefusesAClipWithoutChannels) {
    engine::LogCapture log;
    PcmClip clip = Ramp(1, 4);
    clip.channels = 0;
    EXPECT_TRUE(WavWriter::Encode(clip).empty());
    EXPECT_FALSE(WavWriter::Write((std::filesystem::temp_directory_path() / "vc-never.wav").string(), clip));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a usable format"));
}

TEST(WavReader, SkipsChunksItDoesNotUseIncludingOddPadding) {
    Bytes b = WavWriter::Encode(Ramp(1, 3));
    // Put a 3-byte "LIST" chunk (padded to 4) between the format and the data.
    const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the format chunk ends: 12 + 8 + 16. The RIFF size at offset 4 keeps the
    // old length, and the clip must decode all the same. Skipping 3 bytes and not 4 would look for
    // the next tag one byte early.
    b.insert(b.begin() + 36, list.begin(), list.end());
    const std::optional<PcmClip> clip = WavReader::Decode(b);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->samples, Ramp(1, 3).samples);
}

// make is a plain function pointer, so the lambdas in the table cannot capture anything.
struct CorruptCase {
    const char* why;
    Bytes (*make)();
    const char* logged;
};

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.why; }

// Mono with 8 samples: a 44-byte header and 16 bytes of data. The offsets in the table below count
// on this layout.
Bytes Valid() { return WavWriter::Encode(Ramp(1, 8)); }

class WavReaderCorrupt : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(WavReaderCorrupt, GivesNothingAndSaysWhy) {
    engine::LogCapture log;
    EXPECT_FALSE(WavReader::Decode(GetParam().make()).has_value()) << GetParam().why;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().logged)) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WavReaderCorrupt,
    ::testing::Values(
        CorruptCase{"an empty file", [] { return Bytes{}; }, "not a RIFF/WAVE file"},
        CorruptCase{"another format altogether",
                    [] {
                        Bytes b = Valid();
                        b[8] = 'A';
                        return b;
                    },
                    "not a RIFF/WAVE file"},
        CorruptCase{"cut inside the samples",
                    [] {
                        // The data chunk still claims 16 bytes, but 11 are left.
                        Bytes b = Valid();
                        b.resize(b.size() - 5);
                        return b;
                    },
                    "file ends after"},
        CorruptCase{"cut inside the format chunk",
                    [] {
                        // Keeps 4 of the format chunk's 16 bytes.
                        Bytes b = Valid();
                        b.resize(24);
                        return b;
                    },
                    "format chunk is cut short"},
        CorruptCase{"8-bit samples",
                    [] {
                        Bytes b = Valid();
                        b[34] = 8;
                        return b;
                    },
                    "only 16-bit integer PCM"},
        CorruptCase{"floating-point samples",
                    [] {
                        Bytes b = Valid();
                        b[20] = 3;
                        b[34] = 32;
                        return b;
                    },
                    "only 16-bit integer PCM"},
        CorruptCase{"no channels",
                    [] {
                        Bytes b = Valid();
                        b[22] = 0;
                        return b;
                    },
                    "0 channels"},
        CorruptCase{"more channels than the tools write",
                    [] {
                        // Low byte first, so the count reads 0x2c01 = 11265.
                        Bytes b = Valid();
                        b[22] = 0x01;
                        b[23] = 0x2c;
                        return b;
                    },
                    "11265 channels"},
        CorruptCase{"a sample rate of 2^31 Hz",
                    [] {
                        // Gives 0x80000000, one more than a signed 32-bit int can hold, so the
                        // logged rate must come out unsigned.
                        Bytes b = Valid();
                        b[27] = 0x80;
                        b[24] = b[25] = b[26] = 0;
                        return b;
                    },
                    "at 2147483648 Hz"},
        CorruptCase{"a sample rate of 4294967295 Hz",
                    [] {
                        Bytes b = Valid();
                        b[24] = b[25] = b[26] = b[27] = 0xFF;
                        return b;
                    },
                    "at 4294967295 Hz"},
        CorruptCase{"no data chunk",
                    [] {
                        // Ends exactly after the format chunk, so no chunk is cut short.
                        Bytes b = Valid();
                        b.resize(36);
                        return b;
                    },
                    "no data chunk"},
        CorruptCase{"no format chunk",
                    [] {
                        // Removes the whole format chunk, 8 bytes of head and 16 of body, so the
                        // data chunk follows "WAVE" directly.
                        Bytes b = Valid();
                        b.erase(b.begin() + 12, b.begin() + 36);
                        return b;
                    },
                    "data chunk comes before the format chunk"}),
    [](const auto& info) { return testing::CaseName(info.param.why); });

TEST(WavReader, MissingFileIsAnError) {
    engine::LogCapture log;
    EXPECT_FALSE(WavReader::Read("/nonexistent/vc/none.wav").has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "can't open /nonexistent/vc/none.wav"));
}

TEST(WavReader, ReadsWhatTheWriterWroteToDisk) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "vc-content-wav-test.wav";
    const PcmClip clip = Ramp(1, 100);
    ASSERT_TRUE(WavWriter::Write(path.string(), clip));
    const std::optional<PcmClip> back = WavReader::Read(path.string());
    // Removed before the assertions, so that a failed one leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->samples, clip.samples);
}

}  // namespace
}  // namespace content
