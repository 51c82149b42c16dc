/*
 * Lays text out in one pass per paragraph: Build splits at newlines, LineEnd picks how much fits
 * on a line, and Place positions those glyphs. LineEnd and Place must add up kerning and advances
 * in the same way, or a line judged to fit would come out wider than the limit.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

struct Measurer {
    const Font& font;
    int px;
    // A tab is measured and drawn as a single space.
    int Glyph(char32_t c) const { return c == U'\t' ? font.GlyphFor(U' ') : font.GlyphFor(c); }
};

TextLine Place(const Measurer& m, std::u32string_view line) {
    TextLine out;
    float x = 0;
    int previous = 0;
    float widthWithoutSpaces = 0;
    for (char32_t c : line) {
        const int g = m.Glyph(c);
        x += m.font.Kerning(previous, g, m.px);
        out.glyphs.push_back({g, x});
        x += m.font.Advance(g, m.px);
        // Only a visible character moves the recorded width. With advances of 10, "ab" followed by
        // two spaces has width 20, though the pen reaches 40.
        if (!IsSpace(c)) widthWithoutSpaces = x;
        previous = g;
    }
    out.width = widthWithoutSpaces;
    return out;
}

// Where the first line of `text` ends when it must fit `maxWidth`.
size_t LineEnd(const Measurer& m, std::u32string_view text, float maxWidth) {
    float x = 0;
    int previous = 0;
    size_t lastBreak = 0;  // a line may end before this index
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const int g = m.Glyph(c);
        const float next = x + m.font.Kerning(previous, g, m.px) + m.font.Advance(g, m.px);
        // Spaces may hang past the edge, as they do not count towards the width. Requiring i > 0
        // puts at least one character on each line, so Build's loop advances however narrow the
        // width. With advances of 10 and a limit of 35, "aa bb" overflows at the first b and
        // returns 3, the index after the space.
        if (!IsSpace(c) && next > maxWidth && i > 0) return lastBreak > 0 ? lastBreak : i;
        x = next;
        previous = g;
        if (IsSpace(c) || IsCjk(c) || (i + 1 < text.size() && IsCjk(text[i + 1]))) lastBreak = i + 1;
    }
    return text.size();
}

}  // namespace

TextLayoutResult TextLayout::Build(const Font& font, std::u32string_view text, int pixelSize, float maxWidth,
                                   float lineSpacing) {
    TextLayoutResult r;
    r.metrics = font.Metrics(pixelSize);
    r.lineAdvance = r.metrics.LineHeight() * lineSpacing;
    const Measurer m{font, pixelSize};
    size_t start = 0;
    while (true) {
        const size_t newline = text.find(U'\n', start);
        std::u32string_view paragraph = text.substr(start, newline == std::u32string_view::npos ? text.npos : newline - start);
        // Handles text with "\r\n" line ends.
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
        if (maxWidth <= 0) {
            r.lines.push_back(Place(m, paragraph));
        } else {
            // `first` gives an empty paragraph its one empty line, so blank lines keep their
            // height; text ending in a newline likewise gets a last empty line.
            bool first = true;
            while (first || !paragraph.empty()) {
                first = false;
                const size_t end = LineEnd(m, paragraph, maxWidth);
                r.lines.push_back(Place(m, paragraph.substr(0, end)));
                paragraph.remove_prefix(end);
                // A wrapped line does not start with the spaces it broke at.
                while (!paragraph.empty() && IsSpace(paragraph.front())) paragraph.remove_prefix(1);
            }
        }
        if (newline == std::u32string_view::npos) break;
        start = newline + 1;
    }
    for (const TextLine& l : r.lines) r.width = std::max(r.width, l.width);
    return r;
}

}  // namespace engine
