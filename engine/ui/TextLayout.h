#pragma once
// Breaks a label's text into lines and places its glyphs, in pixels at one
// font size. Lines break at '\n' and, when a width is given, greedily at
// spaces or beside CJK characters (which need no spaces); a word wider than
// the line is broken between letters. Trailing spaces do not count towards
// a line's width.
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayoutResult.h"

namespace engine {

class TextLayout {
public:
    // maxWidth <= 0: no wrapping.
    static TextLayoutResult Build(const Font& font, std::u32string_view text, int pixelSize, float maxWidth,
                                  float lineSpacing = 1.0f);
};

}  // namespace engine
