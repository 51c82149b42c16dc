/*
 * Checks Texture without a graphics device: pixel order, sampling, copying and PNG reading and
 * writing. Most tests start from the four-colour Checker image, whose distinct texels reveal a
 * flip or a wrong neighbour. The PNG tests either write a file and read it back, or build the
 * bytes by hand from PngStart, BigEndian and Chunk to reach a particular refusal. LogCapture must
 * exist before the call whose errors are to be checked.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "engine/core/Log.h"
#include "engine/render/WritePng.h"
#include "tests/engine/render/ColorNear.h"

namespace engine {
namespace {

// 2x2, rows listed top first as in an image file: red green / blue white.
std::unique_ptr<Texture> Checker() {
    // The rows are turned over on the way in, so blue and white become row 0 and red and green row
    // 1.
    return Texture::FromPixelsTopDown(2, 2, {255, 0, 0, 255, 0, 255, 0, 255,  //
                                             0, 0, 255, 255, 255, 255, 255, 255});
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("vc_texture_test_" + name)).string();
}

TEST(Texture, PixelZeroZeroIsTheBottomLeftOfTheImage) {
    const auto t = Checker();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(ColorNear(t->GetPixel(0, 0), {0, 0, 1}));
    EXPECT_TRUE(ColorNear(t->GetPixel(1, 0), {1, 1, 1}));
    EXPECT_TRUE(ColorNear(t->GetPixel(0, 1), {1, 0, 0}));
    // Each coordinate is clamped by itself: (5, -3) becomes (1, 0), the white texel.
    EXPECT_TRUE(ColorNear(t->GetPixel(5, -3), {1, 1, 1})) << "clamped outside";
}

TEST(Texture, BilinearSamplesTexelCentresExactlyAndBlendsBetween) {
    auto t = Checker();
    t->SetWrap(TextureWrap::Clamp);
    // In a texture two texels wide the centres lie at 0.25 and 0.75, where no neighbour is mixed
    // in. At 0.5 two texels count equally, and at (0.5, 0.5) all four do, so each channel averages
    // 2 / 4.
    EXPECT_TRUE(ColorNear(t->GetPixelBilinear(0.25f, 0.25f), {0, 0, 1}));
    EXPECT_TRUE(ColorNear(t->GetPixelBilinear(0.75f, 0.75f), {0, 1, 0}));
    EXPECT_TRUE(ColorNear(t->GetPixelBilinear(0.5f, 0.25f), {0.5f, 0.5f, 1}));
    EXPECT_TRUE(ColorNear(t->GetPixelBilinear(0.5f, 0.5f), {0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(ColorNear(t->GetPixelBilinear(-3.0f, 0.25f), {0, 0, 1})) << "clamp holds the edge";
}

TEST(Texture, BilinearRepeatWrapsAcrossTheEdge) {
    auto t = Checker();
    t->SetWrap(TextureWrap::Repeat);
    // Halfway between the right column and the wrapped-around left column.
    EXPECT_TRUE(ColorNear(t->GetPixelBilinear(1.0f, 0.25f), {0.5f, 0.5f, 1}));
    // Whole turns drop out: 2.25, 1.25 and -0.75 all come down to 0.25, the centre of the blue
    // texel.
    EXPECT_TRUE(ColorNear(t->GetPixelBilinear(2.25f, 1.25f), {0, 0, 1}));
    EXPECT_TRUE(ColorNear(t->GetPixelBilinear(-0.75f, -0.75f), {0, 0, 1}));
    // Floats near 1e9 are 64 apart, so no fraction is left to blend by. The check asks for a
    // repeatable colour, not a particular one.
    EXPECT_TRUE(ColorNear(t->GetPixelBilinear(1e9f, 0.25f), t->GetPixelBilinear(1e9f, 0.25f)));
}

TEST(Texture, SetPixelBumpsTheVersionAndCopiesAreIndependent) {
    Texture t(4, 4, Color::Black());
    const auto version = t.Version();
    t.SetPixel(3, 2, {1, 0, 0});
    EXPECT_GT(t.Version(), version);
    Texture copy = t;
    copy.SetPixel(3, 2, {0, 1, 0});
    EXPECT_TRUE(ColorNear(t.GetPixel(3, 2), {1, 0, 0}));
    EXPECT_NE(copy.Id(), t.Id());
    t.SetPixel(9, 9, {0, 0, 1});  // ignored
}

TEST(Texture, PngRoundTripKeepsOrientationAndColours) {
    const auto t = Checker();
    const std::string path = TempPath("checker.png");
    ASSERT_TRUE(WritePng(path, *t));
    const auto loaded = Texture::FromPng(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Pixels(), t->Pixels());
}

TEST(Texture, BadInputGivesNullWithAnError) {
    {
        // Each case has its own block, so its capture counts only the errors of that case.
        LogCapture log;
        EXPECT_EQ(Texture::FromPng("/nonexistent/none.png"), nullptr);
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    {
        const std::string path = TempPath("corrupt.png");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when it is read below.
        std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
        LogCapture log;
        EXPECT_EQ(Texture::FromPng(path), nullptr);
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    {
        LogCapture log;
        // A 2x2 RGBA image needs 16 bytes, so 15 is one short. Both this call and WritePng must
        // refuse it, with one error each.
        EXPECT_EQ(Texture::FromPixels(2, 2, std::vector<std::uint8_t>(15)), nullptr);
        EXPECT_FALSE(WritePng(TempPath("short.png"), 2, 2, std::vector<std::uint8_t>(15)));
        EXPECT_EQ(log.Entries().size(), 2u);
    }
}


// A PNG signature and header chunk declaring the given size, then nothing useful.
std::string BigEndian(std::uint32_t v) {
    std::string b;
    // PNG stores numbers highest byte first: 34444 is 0x868C and becomes 00 00 86 8C.
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
    return b;
}

// The signature and a header chunk of an 8-bit RGBA image.
std::string PngStart(std::uint32_t w, std::uint32_t h) {
    // The lengths are given because the literals contain zero bytes, where a plain C string would
    // end. The header's 13 data bytes are width, height and five more; with signature, length,
    // type and checksum the result is 33 bytes.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + BigEndian(w) + BigEndian(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + std::string(4, '\0');
}

// A chunk with a zero checksum (the decoder does not check it).
std::string Chunk(const char* type, const std::string& data) {
    // The length counts only the data, not the type or the checksum, so a chunk without data still
    // takes 12 bytes.
    return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data + std::string(4, '\0');
}

// A reader looking for the next chunk takes the first four filler bytes as its length, 0x78787878,
// far more than the 1500 bytes present.
std::string PngHeader(std::uint32_t w, std::uint32_t h) { return PngStart(w, h) + std::string(1500, 'x'); }

// One refused input: a name for the failure trace, the bytes themselves, and the text that shows
// it was refused for the expected reason.
struct HostileImage {
    const char* name;
    std::string bytes;
    const char* error;  // part of the logged message
};

TEST(Texture, HostileImageFilesAreRefusedWithAClearError) {
    // The sizes are chosen to hit one check each: 8193 is one over the limit, and a cut at 20
    // bytes ends right after the width. In the 228-byte case 41 bytes are the 33 of PngStart plus
    // the chunk's length and type.
    const HostileImage cases[] = {
        {"a bitmap under a .png name", std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\1\0\0\0\1\0\0\0\1\0\x18\0", 30) + std::string(28, '\0'),
         "not a PNG file"},
        {"a GIF under a .png name", std::string("GIF89a\1\0\1\0\0\0\0;", 14), "not a PNG file"},
        {"34444 x 26816 pixels declared in 1.5 KB", PngHeader(34444, 26816), "declares 34444x26816 pixels"},
        {"one side over the limit", PngHeader(8193, 1), "at most 8192 per side"},
        {"no pixels", PngHeader(0, 16), "declares 0x16"},
        {"header cut short", PngHeader(4, 4).substr(0, 20), "cut short"},
        {"pixel data that is not compressed data", PngStart(4, 4) + Chunk("IDAT", std::string(1500, 'x')) + Chunk("IEND", ""),
         "cannot load"},
        {"garbage where the chunks should be", PngHeader(4, 4), "more than the file holds"},
        // The decoder would size its buffer from the declared length before reading.
        {"a data chunk declaring 2 GiB in a 228-byte file",
         PngStart(4, 4) + BigEndian(0x7FFFFF00u) + "IDAT" + std::string(228 - 41, 'x'), "more than the file holds"},
        {"an empty data chunk at the end without its checksum", PngStart(4, 4) + BigEndian(0) + "IDAT", "cut short"},
        {"no end chunk", PngStart(4, 4) + Chunk("IDAT", std::string(20, 'x')), "before its end chunk"},
    };
    for (const HostileImage& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(Texture::FromPngBytes(bytes, "Sprites/Hostile.png"), nullptr);
        // The name given with the bytes must be in the message, so that a reader of the log can
        // tell which image was refused.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprites/Hostile.png"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    }
}

TEST(Texture, EveryCutOfAGoodPngIsRefusedWithoutHarm) {
    const std::string path = TempPath("checker-cut.png");
    ASSERT_TRUE(WritePng(path, *Checker()));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    const std::vector<std::uint8_t> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The end chunk has no data and takes the last 12 bytes, so every length tried stops before
    // it. Adding 12 on the left avoids the wrap-around that an unsigned subtraction would give for
    // a very short file.
    for (size_t length = 0; length + 12 < good.size(); ++length) {
        LogCapture log;
        EXPECT_EQ(Texture::FromPngBytes(std::span(good).first(length), "cut.png"), nullptr) << length;
    }
}

// An empty data chunk is legal PNG; the decoder must not take it down its
// undefined path (seen under UBSan), and the image reads as without it.
TEST(Texture, AnEmptyDataChunkBeforeThePixelsIsHarmless) {
    const std::string path = TempPath("checker-empty-idat.png");
    ASSERT_TRUE(WritePng(path, *Checker()));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string_view idat("IDAT");
    // The search finds the chunk's type, and its length field starts 4 bytes earlier. The result
    // is an offset, not an iterator, so it is not tied to the vector's storage when the insertion
    // makes it grow.
    const auto at = std::search(bytes.begin(), bytes.end(), idat.begin(), idat.end()) - bytes.begin() - 4;
    ASSERT_GT(at, 8);
    // A complete chunk: length 0, the type, no data, and four bytes of checksum.
    const std::uint8_t empty[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    bytes.insert(bytes.begin() + at, std::begin(empty), std::end(empty));
    const auto loaded = Texture::FromPngBytes(bytes, "empty-idat.png");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Pixels(), Checker()->Pixels());
}

}  // namespace
}  // namespace engine
