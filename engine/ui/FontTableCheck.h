#pragma once
// Checks a TrueType font's tables against its bytes before the glyph reader sees
// them: that reader follows every offset and count in the file as written, so a
// cut-short or damaged font would send it outside the buffer. Checked are the
// table directory, the tables it needs and every part of them it reads: the
// character map it uses, the metrics, every glyph's outline (composites without
// cycles), and the two kerning tables, each of which is dropped, not fatal, when
// it does not hold together.
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class FontTableCheck {
public:
    struct Result {
        bool usable = false;
        bool kernUsable = false;  // the "kern" table
        bool gposUsable = false;  // pair kerning in the "GPOS" table
        int numGlyphs = 0;
        std::string error;        // why the font is not usable
    };

    static Result Check(std::span<const std::uint8_t> font);
};

}  // namespace engine
