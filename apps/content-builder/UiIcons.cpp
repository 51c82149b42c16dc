/*
 * Draws a fixed set of icons and saves them as PNG files. A shape is a function from a point to a
 * signed distance; primitives are combined by union, subtraction and growth, and nothing is
 * rasterised until a Canvas samples the finished shape at the pixel centres. Each icon function
 * makes its own Canvas, paints layers from back to front and moves the image out, so the order of
 * the fills decides what covers what and icons share no changing state. UiIcons::Build pairs the
 * images with their resource paths, and WriteAll saves them below the assets folder.
 */
#include "apps/content-builder/UiIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

#include "apps/content-builder/ObjWriter.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;

// A shape is its signed distance, in icon units (the icon spans -1..1 on
// both axes, y up): negative inside.
using Shape = std::function<float(Vec2)>;

float Length(Vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// The closure copies its centre and radius, so a shape stays valid after the call that made it;
// the other primitives capture by value for the same reason.
Shape Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return Length(p - c) - r; };
}

// `half` is the full outer half size, rounding included, so the radius must not exceed the smaller
// half. A radius equal to it gives a pill. Positive degrees turn the box counter-clockwise.
Shape RoundedBox(Vec2 c, Vec2 half, float radius, float degrees = 0) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    return [=](Vec2 p) {
        const Vec2 d0 = p - c;
        // Turns the point backwards instead of the box forwards, so the rest can treat the box as
        // axis-aligned.
        const Vec2 d{cs * d0.x + sn * d0.y, -sn * d0.x + cs * d0.y};
        const Vec2 q{std::fabs(d.x) - half.x + radius, std::fabs(d.y) - half.y + radius};
        const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        // The first term counts only outside the inner box, the second only inside it. At the
        // centre of a box with halves 0.16 and 0.2 and radius 0.05, q is (-0.11, -0.15), which
        // gives -0.11 - 0.05 = -0.16, the depth to the nearest side.
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

// A stroke from a to b with round caps.
Shape Segment(Vec2 a, Vec2 b, float width) {
    return [=](Vec2 p) {
        const Vec2 pa = p - a, ba = b - a;
        // How far along the stroke the nearest point lies, 0 at a and 1 at b. The clamp makes
        // points beyond an end measure to that end, which forms the round caps. a and b must
        // differ, or this divides by zero.
        const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
        return Length(pa - ba * h) - width * 0.5f;
    };
}

// A ring stroke of radius r around c, between two angles (degrees, from +x
// counter-clockwise), with round caps.
Shape Arc(Vec2 c, float r, float width, float fromDeg, float toDeg) {
    const float k = std::numbers::pi_v<float> / 180.0f;
    const float a0 = fromDeg * k, a1 = toDeg * k;
    const Vec2 e0 = c + Vec2{std::cos(a0), std::sin(a0)} * r;
    const Vec2 e1 = c + Vec2{std::cos(a1), std::sin(a1)} * r;
    return [=](Vec2 p) {
        const Vec2 d = p - c;
        // atan2 gives -180 to 180 degrees, so the angle is raised by full turns until it is at
        // least a0; then one comparison with a1 decides. For an arc from -50 to 50, a point at -60
        // becomes 300 and falls outside. The angle is never lowered, so fromDeg must not be below
        // -180.
        float ang = std::atan2(d.y, d.x);
        while (ang < a0) ang += 2 * std::numbers::pi_v<float>;
        if (ang <= a1) return std::fabs(Length(d) - r) - width * 0.5f;
        // Beyond the span the nearest part of the ring is one of its two ends.
        return std::min(Length(p - e0), Length(p - e1)) - width * 0.5f;
    };
}

// A convex polygon, corners counter-clockwise.
Shape Polygon(std::vector<Vec2> corners) {
    return [corners = std::move(corners)](Vec2 p) {
        // The largest signed distance to the edge lines. It is negative only when the point is
        // behind every edge, and is then the depth to the nearest one.
        float inside = -1e9f;
        float outside = 1e9f;
        bool isOutside = false;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
            const Vec2 e = b - a;
            const float len = Length(e);
            const Vec2 n{e.y / len, -e.x / len};  // outward for counter-clockwise corners
            const float side = (p - a).x * n.x + (p - a).y * n.y;
            inside = std::max(inside, side);
            if (side > 0) isOutside = true;
            // Outside, the distance to an edge's endless line would be too short near a corner, so
            // the edge itself is measured, clamped at its ends as in Segment.
            const float h = std::clamp(((p - a).x * e.x + (p - a).y * e.y) / (len * len), 0.0f, 1.0f);
            outside = std::min(outside, Length(p - a - e * h));
        }
        return isOutside ? outside : inside;
    };
}

Shape Union(std::vector<Shape> parts) {
    return [parts = std::move(parts)](Vec2 p) {
        // The large start value lets the first part win, and makes an empty union cover nothing.
        float d = 1e9f;
        for (const Shape& s : parts) d = std::min(d, s(p));
        return d;
    };
}

// Inside the result means inside a and outside b, hence the negated distance of b.
Shape Subtract(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}

// Lowering the distance moves the outline outwards by `by` on all sides and rounds a polygon's
// sharp corners.
Shape Grow(Shape a, float by) {
    return [=](Vec2 p) { return a(p) - by; };
}

// Layers painted one over the other: a shape filled with a colour, or with
// a colour that depends on the point.
class Canvas {
public:
    // The image starts fully transparent. Fill weights the old colour by its alpha, so this white
    // does not tint the first layer painted.
    explicit Canvas(int size) : _size(size), _image(size, size, Color(1, 1, 1, 0)) {}

    void Fill(const Shape& shape, Color color) {
        Fill(shape, [color](Vec2) { return color; });
    }
    void Fill(const Shape& shape, const std::function<Color(Vec2)>& colour) {
        // One pixel in icon units: 2 / 256 = 0.0078125 at the default size.
        const float pixel = 2.0f / static_cast<float>(_size);
        for (int y = 0; y < _size; ++y)
            for (int x = 0; x < _size; ++x) {
                // Top row first in the image; icon y points up.
                const Vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pixel};
                // Turns distance into an edge one pixel wide: half covered on the outline, full
                // from half a pixel inside, none from half a pixel outside. This needs shapes to
                // return true distances in icon units near their outline; a scaled value would
                // blur or harden the edge.
                const float coverage = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
                if (coverage <= 0) continue;
                Color src = colour(p);
                src.a *= coverage;
                const Color dst = _image.GetPixel(x, y);
                // Source-over blending with colour not multiplied by alpha, hence the division in
                // mix. White at half coverage over a rim of alpha 0.35 gives alpha 0.5 + 0.35 *
                // 0.5 = 0.675.
                const float a = src.a + dst.a * (1 - src.a);
                if (a <= 0) continue;
                const auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
                _image.SetPixel(x, y, Color(mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a));
            }
    }
    // The glyph with a soft dark rim, so it reads on any button colour.
    void Glyph(const Shape& shape, Color color = Color(1, 1, 1, 1)) {
        Fill(Grow(shape, 0.045f), Color(0.106f, 0.106f, 0.184f, 0.35f));
        Fill(shape, color);
    }
    // Gives the pixels away, so it must be the last call on a canvas.
    Image Take() { return std::move(_image); }

private:
    int _size;
    Image _image;
};

const Color kWhite{1, 1, 1, 1};
const Color kOff{0.80f, 0.82f, 0.88f, 1};
const Color kSlash{1.0f, 0.353f, 0.373f, 1};  // the advert red, for "off"

// Must follow the glyph, since later fills cover earlier ones. The grown white line goes first and
// leaves a border of 0.06 around the red.
void Slash(Canvas& c) {
    const Shape line = Segment({-0.62f, 0.62f}, {0.62f, -0.62f}, 0.16f);
    c.Fill(Grow(line, 0.06f), kWhite);
    c.Fill(line, kSlash);
}

// The box reaches x = -0.36 and the cone starts at -0.42, so they overlap and leave no seam.
Shape Speaker() {
    return Union({RoundedBox({-0.52f, 0}, {0.16f, 0.2f}, 0.05f),
                  Grow(Polygon({{-0.42f, -0.2f}, {-0.05f, -0.5f}, {-0.05f, 0.5f}, {-0.42f, 0.2f}}), 0.04f)});
}

Shape SoundWaves() {
    return Union({Arc({-0.05f, 0}, 0.28f, 0.11f, -50, 50), Arc({-0.05f, 0}, 0.52f, 0.11f, -50, 50)});
}

// The screen is cut out, not painted, so the background shows through the hole.
Shape Phone() {
    const Shape body = RoundedBox({0, 0}, {0.27f, 0.5f}, 0.1f);
    const Shape screen = RoundedBox({0, 0.03f}, {0.17f, 0.34f}, 0.03f);
    return Union({Subtract(body, screen), Circle({0, -0.41f}, 0.045f)});
}

// `side` is -1 or 1 and mirrors the zigzag to the left or right of the phone.
Shape Buzz(float side) {
    std::vector<Shape> parts;
    const float x0 = side * 0.42f, x1 = side * 0.56f;
    const float ys[] = {0.36f, 0.18f, 0.0f, -0.18f, -0.36f};
    // Five heights make four strokes. Odd strokes swap their ends, so each starts where the one
    // before it stopped; the 5 must match the number of heights.
    for (int i = 0; i + 1 < 5; ++i)
        parts.push_back(Segment({i % 2 ? x1 : x0, ys[i]}, {i % 2 ? x0 : x1, ys[i + 1]}, 0.08f));
    return Union(std::move(parts));
}

Image Volume(int size, bool on) {
    Canvas c(size);
    if (on) {
        c.Glyph(Union({Speaker(), SoundWaves()}));
    } else {
        c.Glyph(Speaker(), kOff);
        Slash(c);
    }
    return c.Take();
}

Image Vibrate(int size, bool on) {
    Canvas c(size);
    if (on) {
        c.Glyph(Union({Phone(), Buzz(-1), Buzz(1)}));
    } else {
        c.Glyph(Phone(), kOff);
        Slash(c);
    }
    return c.Take();
}

// The colour aid: four of its symbols in a square.
Shape Symbols() {
    return Union({Circle({-0.36f, 0.36f}, 0.25f),
                  Grow(Polygon({{0.36f, 0.6f}, {0.6f, 0.14f}, {0.12f, 0.14f}}), 0.03f),
                  RoundedBox({-0.36f, -0.36f}, {0.22f, 0.22f}, 0.04f),
                  Grow(Polygon({{0.36f, -0.08f}, {0.6f, -0.36f}, {0.36f, -0.64f}, {0.12f, -0.36f}}), 0.02f)});
}

Image ColorAid(int size, bool on) {
    Canvas c(size);
    if (on) {
        c.Glyph(Symbols());
    } else {
        c.Glyph(Symbols(), kOff);
        Slash(c);
    }
    return c.Take();
}

Image Gear(int size) {
    std::vector<Shape> parts{Circle({0, 0}, 0.55f)};
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.0f;
        const float r = a * std::numbers::pi_v<float> / 180.0f;
        // The box turns by the same angle as its position, so its longer axis points outwards. A
        // tooth spans radius 0.50 to 0.82 and so overlaps the 0.55 disc.
        parts.push_back(RoundedBox(Vec2{std::cos(r), std::sin(r)} * 0.66f, {0.16f, 0.13f}, 0.04f, a));
    }
    Canvas c(size);
    c.Glyph(Subtract(Union(std::move(parts)), Circle({0, 0}, 0.24f)));
    return c.Take();
}

Image StageList(int size) {
    std::vector<Shape> parts;
    for (int i = 0; i < 3; ++i) {
        const float y = 0.42f - static_cast<float>(i) * 0.42f;
        parts.push_back(Circle({-0.55f, y}, 0.11f));
        parts.push_back(RoundedBox({0.12f, y}, {0.5f, 0.1f}, 0.1f));
    }
    Canvas c(size);
    c.Glyph(Union(std::move(parts)));
    return c.Take();
}

Image Lock(int size) {
    const Shape shackle = Union({Arc({0, 0.15f}, 0.3f, 0.13f, 0, 180), Segment({-0.3f, 0.15f}, {-0.3f, -0.05f}, 0.13f),
                                 Segment({0.3f, 0.15f}, {0.3f, -0.05f}, 0.13f)});
    const Shape body = RoundedBox({0, -0.32f}, {0.46f, 0.36f}, 0.1f);
    const Shape keyhole = Union({Circle({0, -0.25f}, 0.09f), Segment({0, -0.28f}, {0, -0.46f}, 0.08f)});
    Canvas c(size);
    // The legs end at y = -0.05, below the body's top at 0.04, so the parts join. They share one
    // Glyph call because a second call would lay its dark rim over the first part.
    c.Glyph(Union({shackle, Subtract(body, keyhole)}));
    return c.Take();
}

// Takes a hue in turns and wraps it, negative values included: 0 is red, 1/3 green and 2/3 blue.
Color Hue(float h) {
    h = h - std::floor(h);
    const float r = std::clamp(std::fabs(h * 6 - 3) - 1, 0.0f, 1.0f);
    const float g = std::clamp(2 - std::fabs(h * 6 - 2), 0.0f, 1.0f);
    const float b = std::clamp(2 - std::fabs(h * 6 - 4), 0.0f, 1.0f);
    return Color(r, g, b, 1);
}

// The rainbow ball: bands of hue across a sphere, a dark rim and a shine.
Image RainbowBall(int size) {
    Canvas c(size);
    const Shape ball = Circle({0, 0}, 0.8f);
    c.Fill(Grow(ball, 0.07f), Color(0.106f, 0.106f, 0.184f, 0.85f));
    c.Fill(ball, [](Vec2 p) {
        // The floor cuts the slanted gradient into flat bands. The centre gives floor(3) / 6 =
        // 0.5; across the ball the floor runs from 0 to 5, so the hue ends near 0.71, before it
        // returns to red.
        const float band = std::floor((p.x * 0.55f + p.y * 0.85f + 1.0f) * 3.0f) / 6.0f;
        Color col = Hue(band * 0.85f);
        // Darker towards the lower right, as lit from the upper left.
        const float shade = std::clamp(1.0f - 0.35f * Length(p - Vec2{-0.3f, 0.35f}), 0.55f, 1.0f);
        return Color(col.r * shade, col.g * shade, col.b * shade, 1);
    });
    c.Fill(RoundedBox({-0.3f, 0.42f}, {0.22f, 0.1f}, 0.1f, 35), Color(1, 1, 1, 0.7f));
    return c.Take();
}

// The advert badge: a red disc with a white play triangle.
Image AdvertBadge(int size) {
    Canvas c(size);
    c.Fill(Circle({0, 0}, 0.9f), kWhite);
    // The smaller disc leaves a white ring 0.12 wide from the layer below.
    c.Fill(Circle({0, 0}, 0.78f), kSlash);
    c.Fill(Grow(Polygon({{-0.2f, -0.36f}, {0.42f, 0}, {-0.2f, 0.36f}}), 0.04f), kWhite);
    return c.Take();
}

// No network: the signal fan, crossed through.
Image Offline(int size) {
    const Vec2 base{0, -0.5f};
    const Shape fan = Union({Circle(base, 0.11f), Arc(base, 0.36f, 0.13f, 45, 135), Arc(base, 0.66f, 0.13f, 45, 135),
                             Arc(base, 0.96f, 0.13f, 47, 133)});
    Canvas c(size);
    c.Glyph(fan, kOff);
    Slash(c);
    return c.Take();
}

}  // namespace

// Paths carry no extension, as WriteAll adds it. `size` must be positive, because Fill divides by
// it.
std::vector<UiIcons::Icon> UiIcons::Build(int size) {
    std::vector<Icon> icons;
    icons.push_back({"Sprites/UI/volume_enable", Volume(size, true)});
    icons.push_back({"Sprites/UI/volume_disable", Volume(size, false)});
    icons.push_back({"Sprites/UI/vibrate_enable", Vibrate(size, true)});
    icons.push_back({"Sprites/UI/vibrate_disable", Vibrate(size, false)});
    icons.push_back({"Sprites/UI/symbols_enable", ColorAid(size, true)});
    icons.push_back({"Sprites/UI/symbols_disable", ColorAid(size, false)});
    icons.push_back({"Sprites/UI/settings", Gear(size)});
    icons.push_back({"Sprites/UI/stage_list", StageList(size)});
    icons.push_back({"Sprites/UI/lock", Lock(size)});
    icons.push_back({"Sprites/UI/item_rainbow", RainbowBall(size)});
    icons.push_back({"Sprites/UI/item_advert", AdvertBadge(size)});
    icons.push_back({"Sprites/UI/offline", Offline(size)});
    return icons;
}

bool UiIcons::WriteAll(const std::filesystem::path& assets) {
    bool ok = true;
    for (const Icon& icon : Build()) {
        const std::filesystem::path file = assets / (icon.resourcePath + ".png");
        std::filesystem::create_directories(file.parent_path());
        // A failed write is remembered but does not stop the loop, so the remaining icons are
        // still tried.
        if (ObjWriter::WritePng(icon.image, file)) std::printf("wrote %s\n", file.string().c_str());
        else ok = false;
    }
    return ok;
}

}  // namespace content
