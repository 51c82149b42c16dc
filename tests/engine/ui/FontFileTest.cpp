// Damaged font files: refused with an error naming them, or loaded as a font that
// measures and draws without reading outside its bytes (run under ASan to see it).
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontTableCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

namespace engine {
namespace {

std::vector<std::uint8_t> DefaultFontBytes() {
    const auto file = Resources::FindFile(std::string(Font::kDefaultPath), {".ttf"});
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

TEST(FontFile, TheDefaultFontPassesTheCheckWithItsKerning) {
    const auto bytes = DefaultFontBytes();
    ASSERT_FALSE(bytes.empty());
    const FontTableCheck::Result r = FontTableCheck::Check(bytes);
    EXPECT_TRUE(r.usable) << r.error;
    EXPECT_TRUE(r.kernUsable || r.gposUsable);
}

TEST(FontFile, ACutShortFontIsRefusedNamingTheFile) {
    const auto bytes = DefaultFontBytes();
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
    const auto good = DefaultFontBytes();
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

}  // namespace
}  // namespace engine
