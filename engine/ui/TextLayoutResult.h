#pragma once
#include <vector>

#include "engine/ui/FontMetrics.h"

namespace engine {

// A label's text broken into lines of placed glyphs, in pixels.
struct LaidGlyph {
    int glyph = 0;
    float x = 0;  // pen position from the line's start, pixels
};

struct TextLine {
    std::vector<LaidGlyph> glyphs;
    float width = 0;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    FontMetrics metrics;
    float lineAdvance = 0;  // baseline to baseline
    float width = 0;        // of the widest line
    // From the first line's ascent to the last line's descent.
    float Height() const {
        if (lines.empty()) return 0;
        return metrics.ascent - metrics.descent + lineAdvance * static_cast<float>(lines.size() - 1);
    }
};

}  // namespace engine
