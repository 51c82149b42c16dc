#pragma once

namespace engine {

// A font's vertical measures at one pixel size.
struct FontMetrics {
    float ascent = 0;   // above the baseline, pixels
    float descent = 0;  // below the baseline, pixels (negative)
    float lineGap = 0;
    float LineHeight() const { return ascent - descent + lineGap; }
};

}  // namespace engine
