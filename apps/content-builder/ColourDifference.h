#pragma once
// How different two colours look to a person: CIEDE2000 on CIE L*a*b*
// (sRGB under D65). A difference of about 2 is barely seen; the stages keep
// every two colours of a target at 20 or more, so no player has to squint
// to tell which colour a ball is.
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace content {

struct Lab {
    double L = 0, a = 0, b = 0;
};

class ColourDifference {
public:
    static constexpr double kClearlyDifferent = 20.0;

    // sRGB channels 0..1 (alpha ignored) to L*a*b*, D65 white.
    static Lab ToLab(const engine::Color& c);
    static double Ciede2000(const Lab& x, const Lab& y);
    static double Ciede2000(const engine::Color& x, const engine::Color& y) { return Ciede2000(ToLab(x), ToLab(y)); }
    // True when every two of `colours` differ by kClearlyDifferent or more;
    // otherwise false with `why` naming the closest pair and its difference.
    static bool ClearlyApart(const std::vector<engine::Color>& colours, std::string& why);
};

}  // namespace content
