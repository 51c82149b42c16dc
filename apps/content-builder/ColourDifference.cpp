/*
 * Measures how different two colours look and checks that a set has no pair too alike. ToLab takes
 * a colour through linear light and XYZ to Lab, Ciede2000 turns two Lab values into one distance,
 * and ClearlyApart searches all pairs for the smallest distance. Nothing is kept between calls.
 */
#include "apps/content-builder/ColourDifference.h"

#include <cmath>
#include <fmt/format.h>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Decodes an sRGB channel to linear light; 0.5 becomes about 0.214.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The straight piece near zero meets the cube root smoothly and avoids its infinite slope at 0.
// Black gives 4/29, so L comes out as 0.
double LabF(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

double Degrees(double rad) { return rad * 180.0 / kPi; }
double Radians(double deg) { return deg * kPi / 180.0; }

// Hue angle in degrees, 0..360; 0 for a grey.
double Hue(double b, double a) {
    if (a == 0 && b == 0) return 0;
    const double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
}

}  // namespace

Lab ColourDifference::ToLab(const engine::Color& c) {
    const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    // Dividing by the D65 white point makes white come out at L = 100 with a and b at about 0.
    const double fx = LabF(x / 0.95047), fy = LabF(y / 1.0), fz = LabF(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double ColourDifference::Ciede2000(const Lab& x, const Lab& y) {
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // Stretches the a axis for dull colours: g is 0.5 at grey and fades towards 0 as chroma grows.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    const double h1 = Hue(x.b, a1), h2 = Hue(y.b, a2);

    const double dL = y.L - x.L;
    const double dC = cp2 - cp1;
    double dh = 0;
    // Takes the short way round the hue circle: from 350 to 10 is -340, which becomes 20. A grey
    // has no hue, so the difference then stays 0.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));

    const double lMean = (x.L + y.L) / 2;
    const double cpMean = (cp1 + cp2) / 2;
    // If either colour is grey its hue is 0, so the sum is already the other's hue. Otherwise the
    // mean must also respect the wrap: 350 and 10 average to 0, not 180.
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::fabs(h1 - h2) <= 180) hMean = (h1 + h2) / 2;
        else hMean = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    // Peaks at hue 275, in the blues, where rt ties the chroma and hue differences together.
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cpMean7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
    const double l50 = (lMean - 50) * (lMean - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cpMean;
    const double sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    const double tl = dL / sl, tc = dC / sc, th = dH / sh;
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

bool ColourDifference::ClearlyApart(const std::vector<engine::Color>& colours, std::string& why) {
    // With fewer than two colours this start value stands and the check passes. The text in why is
    // set only on failure.
    double closest = 1e9;
    size_t ci = 0, cj = 0;
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j) {
            const double d = Ciede2000(colours[i], colours[j]);
            if (d < closest) {
                closest = d;
                ci = i;
                cj = j;
            }
        }
    if (closest >= kClearlyDifferent) return true;
    const auto name = [](const engine::Color& c) { return fmt::format("({:g}, {:g}, {:g})", c.r, c.g, c.b); };
    why = fmt::format("the colours {0} and {1} differ by {2:.1f} (CIEDE2000), less than {3:g}", name(colours[ci]),
                      name(colours[cj]), closest, kClearlyDifferent);
    return false;
}

}  // namespace content
