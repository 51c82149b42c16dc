// Font files: a font that loads can be measured and drawn, whatever its tables say.
#include "FuzzSupport.h"
#include "engine/ui/Font.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto font = engine::Font::FromBytes(std::vector<uint8_t>(data, data + size), "fuzz.ttf");
    if (!font) return 0;
    (void)font->Metrics(32);
    int previous = engine::Font::kMissingGlyph;
    for (const char32_t c : {U'A', U'V', U'a', U'0', U' ', U'\u00e9', U'\uac00', U'\u4e00', U'\U0001F600'}) {
        const int g = font->GlyphFor(c);
        (void)font->Advance(g, 24);
        (void)font->Kerning(previous, g, 24);
        if (g != engine::Font::kMissingGlyph) (void)font->Glyph(g, 24, c == U'A' ? 2 : 0);
        previous = g;
    }
    // Glyphs by number as well: a font's character map need not reach them all.
    for (int g = 0; g < 64; ++g) {
        (void)font->Advance(g, 16);
        (void)font->Glyph(g, 16);
    }
    return 0;
}
