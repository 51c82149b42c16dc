// Damaged font files: refused with an error naming them, or loaded as a font that
// measures and draws without reading outside its bytes (run under ASan to see it).
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontTableCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace engine {
namespace {

// The regular weight: the cuts and damage below are placed in its tables.
constexpr const char* kDamagedFont = "Fonts/DejaVuSans";

std::vector<std::uint8_t> FontBytes(const char* path = kDamagedFont) {
    const auto file = Resources::FindFile(std::string(path), {".ttf"});
    if (!file) return {};
    std::ifstream in(*file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a label does with a font: measure, kern and draw a few letters.
void UseFont(Font& font) {
    (void)font.Metrics(24);
    int previous = Font::kMissingGlyph;
    for (const char32_t c : {U'A', U'V', U'g', U'\u00e9', U'\uac00'}) {
        const int g = font.GlyphFor(c);
        (void)font.Advance(g, 24);
        (void)font.Kerning(previous, g, 24);
        (void)font.Glyph(g, 24, 1);
        previous = g;
    }
}

TEST(FontFile, TheProjectsFontsPassTheCheckWithTheirKerning) {
    for (const char* path : {Font::kDefaultPath, kDamagedFont}) {
        const auto bytes = FontBytes(path);
        ASSERT_FALSE(bytes.empty()) << path;
        const FontTableCheck::Result r = FontTableCheck::Check(bytes);
        EXPECT_TRUE(r.usable) << path << ": " << r.error;
        EXPECT_TRUE(r.kernUsable || r.gposUsable) << path;
    }
}

TEST(FontFile, ACutShortFontIsRefusedNamingTheFile) {
    const auto bytes = FontBytes();
    ASSERT_FALSE(bytes.empty());
    for (const size_t size : {size_t{0}, size_t{11}, size_t{4096}, size_t{65536}, size_t{300 * 1024}, size_t{650 * 1024}}) {
        SCOPED_TRACE(size);
        LogCapture log;
        EXPECT_EQ(Font::FromBytes({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)}, "Fonts/Cut.ttf"),
                  nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Fonts/Cut.ttf\""));
    }
}

struct Damage {
    const char* what;
    size_t at;         // offset into the font
    std::uint8_t xorWith;
};

// The table directory starts at byte 12, 16 bytes a table: tag, checksum, offset, length.
TEST(FontFile, DamagedOffsetsAndCountsNeverTakeTheReaderOutsideTheBytes) {
    const auto good = FontBytes();
    ASSERT_FALSE(good.empty());
    std::vector<Damage> damage = {{"table count", 4, 0x7F}};
    const size_t tables = static_cast<size_t>(good[4]) << 8 | good[5];
    for (size_t t = 0; t < tables; ++t) {
        damage.push_back({"a table offset", 12 + 16 * t + 8, 0x40});
        damage.push_back({"a table length", 12 + 16 * t + 12, 0x40});
    }
    // And bytes anywhere inside the tables.
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> anywhere(12, good.size() - 1);
    for (int i = 0; i < 300; ++i) damage.push_back({"a byte", anywhere(random), 0xFF});
    for (const Damage& d : damage) {
        SCOPED_TRACE(std::string(d.what) + " at " + std::to_string(d.at));
        auto bytes = good;
        bytes[d.at] ^= d.xorWith;
        LogCapture log;
        auto font = Font::FromBytes(std::move(bytes), "Fonts/Damaged.ttf");
        if (font) UseFont(*font);
        else EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Fonts/Damaged.ttf\""));
    }
}

std::uint32_t Be(const std::vector<std::uint8_t>& b, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
}

size_t TableOffset(const std::vector<std::uint8_t>& b, const char* tag) {
    for (size_t t = 0, count = Be(b, 4, 2); t < count; ++t)
        if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(12 + 16 * t))) return Be(b, 12 + 16 * t + 8, 4);
    return 0;
}

// The outline that lies last in the glyph table claims 65,536 points: read as
// written, its flags and coordinates would run far past the end of the file.
TEST(FontFile, AnOutlineClaimingMorePointsThanTheFileHoldsIsRefused) {
    auto bytes = FontBytes();
    ASSERT_FALSE(bytes.empty());
    const size_t head = TableOffset(bytes, "head"), loca = TableOffset(bytes, "loca"), glyf = TableOffset(bytes, "glyf");
    const size_t maxp = TableOffset(bytes, "maxp");
    ASSERT_TRUE(head && loca && glyf && maxp);
    const bool longOffsets = Be(bytes, head + 50, 2) == 1;
    const std::uint32_t glyphs = Be(bytes, maxp + 4, 2);
    auto start = [&](std::uint32_t g) {
        return longOffsets ? Be(bytes, loca + 4 * g, 4) : 2 * Be(bytes, loca + 2 * g, 2);
    };
    std::uint32_t last = 0;
    for (std::uint32_t g = 0; g < glyphs; ++g)
        if (start(g + 1) > start(g) && static_cast<std::int16_t>(Be(bytes, glyf + start(g), 2)) > 0 &&
            start(g) >= start(last))
            last = g;
    const size_t outline = glyf + start(last);
    const size_t contours = Be(bytes, outline, 2);
    bytes[outline + 10 + 2 * (contours - 1)] = 0xFF;
    bytes[outline + 11 + 2 * (contours - 1)] = 0xFF;
    LogCapture log;
    auto font = Font::FromBytes(std::move(bytes), "Fonts/Greedy.ttf");
    if (font) (void)font->Glyph(static_cast<int>(last), 24);
    EXPECT_EQ(font, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "glyph " + std::to_string(last) + " is cut short"));
}

// A part of a composite glyph moved 32,767 units: its points would no longer fit
// the 16 bits the reader keeps them in (undefined behaviour there).
TEST(FontFile, ACompositeGlyphPlacingAPartOutOfRangeIsRefused) {
    auto bytes = FontBytes();
    ASSERT_FALSE(bytes.empty());
    const size_t head = TableOffset(bytes, "head"), loca = TableOffset(bytes, "loca"), glyf = TableOffset(bytes, "glyf");
    const size_t maxp = TableOffset(bytes, "maxp");
    const bool longOffsets = Be(bytes, head + 50, 2) == 1;
    const std::uint32_t glyphs = Be(bytes, maxp + 4, 2);
    auto start = [&](std::uint32_t g) {
        return longOffsets ? Be(bytes, loca + 4 * g, 4) : 2 * Be(bytes, loca + 2 * g, 2);
    };
    // The first composite whose first part is placed by 16-bit offsets.
    std::uint32_t composite = glyphs;
    for (std::uint32_t g = 0; g < glyphs && composite == glyphs; ++g)
        if (start(g + 1) > start(g) && static_cast<std::int16_t>(Be(bytes, glyf + start(g), 2)) < 0 &&
            (Be(bytes, glyf + start(g) + 10, 2) & 3) == 3)
            composite = g;
    ASSERT_LT(composite, glyphs);
    const size_t dx = glyf + start(composite) + 14;
    bytes[dx] = 0x7F;
    bytes[dx + 1] = 0xFF;
    LogCapture log;
    EXPECT_EQ(Font::FromBytes(std::move(bytes), "Fonts/Far.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "glyph " + std::to_string(composite) + " places a part out of range"));
}

// The character map the glyph reader picks (the last Unicode one listed) in a
// format it cannot look characters up in: every label would come out empty,
// and builds with assertions would stop. Refused at load instead.
TEST(FontFile, ACharacterMapInAFormatTheReaderDoesNotKnowIsRefused) {
    const auto good = FontBytes();
    ASSERT_FALSE(good.empty());
    const size_t cmap = TableOffset(good, "cmap");
    ASSERT_NE(cmap, 0u);
    size_t picked = 0;
    for (size_t i = 0, count = Be(good, cmap + 2, 2); i < count; ++i) {
        const size_t record = cmap + 4 + 8 * i;
        const std::uint32_t platform = Be(good, record, 2), encoding = Be(good, record + 2, 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) picked = cmap + Be(good, record + 4, 4);
    }
    ASSERT_NE(picked, 0u);
    for (const std::uint8_t format : {2, 8, 10, 14}) {
        SCOPED_TRACE(static_cast<int>(format));
        auto bytes = good;
        bytes[picked] = 0;
        bytes[picked + 1] = format;
        LogCapture log;
        auto font = Font::FromBytes(std::move(bytes), "Fonts/Unmapped.ttf");
        if (font) UseFont(*font);
        EXPECT_EQ(font, nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Fonts/Unmapped.ttf\""));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "format " + std::to_string(format)));
    }
}

}  // namespace
}  // namespace engine
