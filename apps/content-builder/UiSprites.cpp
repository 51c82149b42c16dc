/*
 * Paints the game's sprites pixel by pixel and saves them as PNG files. Shapes are signed
 * distances in pixels and shades are colours by point; Canvas blends them in call order, with y up
 * and colour premultiplied, until ToImage turns the result into a top-first image with straight
 * alpha. Each sprite function makes its own canvas, and the wheel also borrows the GlyphPainter
 * that Build loads once for its numbers. Without a usable font the sprites are still built, the
 * wheel lacking its numbers. WriteAll returns false if the font file is absent or an image can't
 * be written.
 */
#include "apps/content-builder/UiSprites.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include "apps/content-builder/ObjWriter.h"
#include "engine/core/Log.h"

namespace content {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

// Takes the colour as 0xRRGGBB, with alpha apart: 0xFFB020 gives red 255/255, green 176/255 and
// blue 32/255.
Color Hex(unsigned rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// Blends alpha as well as colour. t is not clamped here, so callers keep it in 0..1.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A drawing surface in pixels, origin bottom-left, premultiplied colour.
class Canvas {
public:
    Canvas(int w, int h) : _w(w), _h(h), _px(static_cast<size_t>(w * h), Color::Clear()) {}

    using Distance = std::function<float(Vec2)>;  // signed, pixels, negative inside
    using Shade = std::function<Color(Vec2)>;

    // Lays `shade` over the pixels inside `shape`, with a one-pixel soft edge.
    void Fill(const Distance& shape, const Shade& shade) {
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // The pixel centre decides the coverage: 0.5 on the edge itself, full from half a
                // pixel inside, none from half a pixel outside.
                const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                if (coverage <= 0) continue;
                Over(x, y, shade(p), coverage);
            }
    }
    void Fill(const Distance& shape, const Color& c) {
        Fill(shape, [c](Vec2) { return c; });
    }
    // A soft shadow of `shape`, offset and blurred by `softness` pixels.
    void Shadow(const Distance& shape, Vec2 offset, float softness, const Color& c) {
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                // Moving the sample point back by the offset moves the shadow forward by it, so
                // {0, -4} drops the shadow 4 pixels.
                const Vec2 p{static_cast<float>(x) + 0.5f - offset.x, static_cast<float>(y) + 0.5f - offset.y};
                // The fade runs from `softness` pixels inside the edge to `softness` pixels
                // outside, and softness must not be zero. With 4, a distance of -4 gives 1, 0
                // gives 0.5 and 4 gives 0. The cubic on the next line flattens both ends, so the
                // fade has no visible start or stop.
                const float t = std::clamp(0.5f - shape(p) / (2.0f * softness), 0.0f, 1.0f);
                if (t > 0) Over(x, y, c, t * t * (3 - 2 * t));
            }
    }
    // A coverage bitmap (rows top first) at `at` (its bottom-left), in colour `c`.
    void Stamp(const std::vector<unsigned char>& coverage, int w, int h, int atX, int atY, const Color& c) {
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) {
                const float a = static_cast<float>(coverage[static_cast<size_t>(row * w + x)]) / 255.0f;
                // Row 0 is the bitmap's top and the canvas counts upwards, so row 0 lands at atY +
                // h - 1. The test below clips what falls off the canvas, as Over does no bounds
                // check.
                const int px = atX + x, py = atY + (h - 1 - row);
                if (a > 0 && px >= 0 && py >= 0 && px < _w && py < _h) Over(px, py, c, a);
            }
    }

    Image ToImage() const {
        Image out(_w, _h, Color::Clear());
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                const Color& c = _px[static_cast<size_t>(y * _w + x)];
                // Dividing by alpha undoes the premultiplying. Untouched pixels have alpha 0 and
                // skip the division.
                const Color straight = c.a > 0 ? Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : Color::Clear();
                // Canvas row 0 is the bottom one and image row 0 the top one, so the rows are
                // flipped here.
                out.SetPixel(x, _h - 1 - y, straight);
            }
        return out;
    }
    int Width() const { return _w; }
    int Height() const { return _h; }

private:
    // The incoming colour is straight and the stored one premultiplied, so the same sum serves
    // colour and alpha. White at half coverage over an empty pixel stores 0.5 in all four parts,
    // and ToImage gets back white at alpha 0.5, so soft edges don't darken. x and y must lie on
    // the canvas.
    void Over(int x, int y, const Color& c, float coverage) {
        Color& d = _px[static_cast<size_t>(y * _w + x)];
        const float a = c.a * coverage;
        d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a), a + d.a * (1 - a)};
    }
    int _w, _h;
    std::vector<Color> _px;
};

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Canvas::Distance Disc(Vec2 c, float r) {
    return [c, r](Vec2 p) { return Length(p - c) - r; };
}
Canvas::Distance Ring(Vec2 c, float r, float halfWidth) {
    return [c, r, halfWidth](Vec2 p) { return std::fabs(Length(p - c) - r) - halfWidth; };
}
// Takes two opposite corners, not a centre and half-size. The distance is measured to a box shrunk
// by `radius` and the radius is then taken off; it should be at most half the shorter side, as
// with 48 against 79 for the button.
Canvas::Distance RoundedBox(Vec2 min, Vec2 max, float radius) {
    return [min, max, radius](Vec2 p) {
        const Vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
        const Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
// A convex polygon, corners counter-clockwise.
Canvas::Distance Polygon(std::vector<Vec2> corners) {
    // The largest distance to the edge lines: negative when the point is behind them all. Past a
    // corner this is less than the true distance, so Inflate moves the sides out and keeps the
    // corners sharp. Clockwise corners would flip the normals and make inside points measure as
    // outside.
    return [corners](Vec2 p) {
        float d = -1e9f;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
            const Vec2 e = b - a;
            const float len = Length(e);
            // Outward normal of a counter-clockwise edge.
            const Vec2 n{e.y / len, -e.x / len};
            d = std::max(d, (p.x - a.x) * n.x + (p.y - a.y) * n.y);
        }
        return d;
    };
}
Canvas::Distance Union(Canvas::Distance a, Canvas::Distance b) {
    return [a, b](Vec2 p) { return std::min(a(p), b(p)); };
}
Canvas::Distance Inflate(Canvas::Distance a, float by) {
    return [a, by](Vec2 p) { return a(p) - by; };
}
// A bar from a to b with round ends.
Canvas::Distance Capsule(Vec2 a, Vec2 b, float r) {
    return [a, b, r](Vec2 p) {
        const Vec2 pa = p - a, ba = b - a;
        // The nearest point on the bar's axis, held between the two ends. a and b must differ,
        // since the divisor is their squared distance.
        const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
        return Length(pa - ba * h) - r;
    };
}

// A shaded sphere: lit from the upper left, a highlight and a darker rim.
Canvas::Shade Sphere(Vec2 c, float r, const Color& base) {
    return [c, r, base](Vec2 p) {
        // From here on the ball has radius 1, so the light and the highlight look the same at any
        // size.
        const Vec2 d = (p - c) / r;
        // How far the surface bulges towards the viewer. Soft-edge pixels can lie just beyond the
        // radius, where the root's argument would be negative without the max.
        const float z = std::sqrt(std::max(0.0f, 1 - d.x * d.x - d.y * d.y));
        // The surface direction against a light from the upper left and front. At the centre this
        // is 0.7, and 0.7 * 1.3 = 0.91 gives nearly the full base colour; the side turned away
        // falls to the darkened one.
        const float light = std::clamp(-0.45f * d.x + 0.55f * d.y + 0.7f * z, 0.0f, 1.0f);
        Color col = Mix(Mix(base, Color::Black(), 0.45f), base, std::clamp(light * 1.3f, 0.0f, 1.0f));
        // A round highlight that fades to nothing 1 / 2.4, about 0.42 of the radius, from its own
        // centre. Squaring gathers the brightness in the middle.
        const float shine = std::pow(std::max(0.0f, 1 - Length(d - Vec2{-0.35f, 0.4f}) * 2.4f), 2.0f);
        return Mix(col, Color::White(), shine * 0.85f);
    };
}

// Glyphs of the bundled font, rasterised to coverage.
class GlyphPainter {
public:
    explicit GlyphPainter(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        _bytes.assign(std::istreambuf_iterator<char>(in), {});
        // A file that can't be opened leaves no bytes. The size check keeps stb_truetype from
        // reading a header that isn't there, and the -1 makes the next line skip the font set-up.
        const int offset = _bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(_bytes.data(), 0) : -1;
        _ok = offset >= 0 && stbtt_InitFont(&_info, _bytes.data(), offset);
        if (!_ok) engine::Log::Error("UiSprites: cannot read the font {0}", file.string());
    }
    bool Ok() const { return _ok; }
    // Draws `text` centred on `centre`, `pixels` high (an em), with an outline.
    void Draw(Canvas& canvas, const std::string& text, Vec2 centre, float pixels, const Color& fill, const Color& outline,
              float outlineWidth) const {
        if (!_ok) return;
        // The scale makes the font's height from ascent to descent equal to `pixels`, so a digit
        // itself comes out shorter.
        const float scale = stbtt_ScaleForPixelHeight(&_info, pixels);
        // Measure.
        float width = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Start values that the first glyph is sure to replace.
        int top = -100000, bottom = 100000;
        for (char ch : text) {
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&_info, ch, &advance, &lsb);
            stbtt_GetCodepointBitmapBox(&_info, ch, scale, scale, &x0, &y0, &x1, &y1);
            // stb_truetype's boxes count y downwards from the baseline; negating gives heights
            // above it.
            top = std::max(top, -y0);
            bottom = std::min(bottom, -y1);
            width += static_cast<float>(advance) * scale;
        }
        // Centres the ink, not the line height. If the tallest glyph reaches 76 above the baseline
        // and the lowest ends on it, the baseline goes 38 below the centre.
        const float penY = centre.y - static_cast<float>(top + bottom) * 0.5f;
        float pen = centre.x - width * 0.5f;
        // Outlines for the whole text come first and fills second; in a single pass a glyph's
        // outline would cover part of the fill before it.
        for (int pass = 0; pass < 2; ++pass) {
            float x = pen;
            for (char ch : text) {
                int w = 0, h = 0, xo = 0, yo = 0;
                unsigned char* bitmap = stbtt_GetCodepointBitmap(&_info, scale, scale, ch, &w, &h, &xo, &yo);
                // Copied so that the library's buffer can be freed at once. A glyph with no ink,
                // such as a space, has size 0 and gives an empty vector.
                std::vector<unsigned char> coverage(bitmap, bitmap + w * h);
                stbtt_FreeBitmap(bitmap, nullptr);
                const int atX = static_cast<int>(std::lround(x)) + xo;
                // yo is the bitmap's top counted downwards from the baseline, so yo + h is its
                // bottom. With yo -70 and h 70 the bitmap stands right on the baseline.
                const int atY = static_cast<int>(std::lround(penY)) - (yo + h);
                if (pass == 0) {
                    // The outline: the glyph's coverage grown by a disc.
                    const int grow = static_cast<int>(std::ceil(outlineWidth));
                    // The outline needs a margin on all four sides; the stamp below moves back by
                    // the same amount to stay lined up with the fill.
                    const int gw = w + 2 * grow, gh = h + 2 * grow;
                    std::vector<unsigned char> grown(static_cast<size_t>(gw * gh), 0);
                    for (int gy = 0; gy < gh; ++gy)
                        for (int gx = 0; gx < gw; ++gx) {
                            int best = 0;
                            for (int dy = -grow; dy <= grow; ++dy)
                                for (int dx = -grow; dx <= grow; ++dx) {
                                    if (dx * dx + dy * dy > grow * grow) continue;
                                    const int sx = gx - grow + dx, sy = gy - grow + dy;
                                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                                    // Keeping the strongest coverage within reach, not a sum,
                                    // carries the glyph's soft edge outwards. The cost grows with
                                    // the square of the width: a width of 5 looks at an 11 x 11
                                    // block for each pixel.
                                    best = std::max(best, static_cast<int>(coverage[static_cast<size_t>(sy * w + sx)]));
                                }
                            grown[static_cast<size_t>(gy * gw + gx)] = static_cast<unsigned char>(best);
                        }
                    canvas.Stamp(grown, gw, gh, atX - grow, atY - grow, outline);
                } else {
                    canvas.Stamp(coverage, w, h, atX, atY, fill);
                }
                int advance = 0, lsb = 0;
                stbtt_GetCodepointHMetrics(&_info, ch, &advance, &lsb);
                // Must advance just as the measuring loop did, or the text would be off centre.
                x += static_cast<float>(advance) * scale;
            }
        }
    }

private:
    std::vector<unsigned char> _bytes;
    // stb_truetype keeps a pointer into the font data, so _bytes must stay unchanged for as long
    // as this is used. A copied painter would still point at the first one's bytes.
    stbtt_fontinfo _info{};
    bool _ok = false;
};

const Color kInk = Hex(0x1B1B2F);

Image Coin() {
    Canvas c(128, 128);
    const Vec2 o{64, 64};
    // The shadow's centre is at y 60 and it fades out 56 + 4 pixels away, just at the canvas's
    // bottom edge; a larger one would be cut off.
    c.Shadow(Disc(o, 56), {0, -4}, 4, Hex(0x000000, 0.35f));
    c.Fill(Disc(o, 58), Hex(0xE09A00));
    c.Fill(Disc(o, 48), [o](Vec2 p) {
        // Brighter towards the upper left.
        const float t = std::clamp(0.5f + ((p.y - o.y) - (p.x - o.x)) / 140.0f, 0.0f, 1.0f);
        return Mix(Hex(0xF5B22A), Hex(0xFFDD6E), t);
    });
    c.Fill(Ring(o, 38, 3), Hex(0xE09A00, 0.8f));
    // A star stamped in the middle.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart and counter-clockwise from straight up: even ones are tips
        // at radius 26, odd ones notches at radius 11.
        const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? 26.0f : 11.0f;
        star.push_back(o + Vec2{std::cos(a) * r, std::sin(a) * r});
    }
    // The star is not convex: a union of its five kite-shaped points.
    for (int i = 0; i < 5; ++i) {
        const Vec2 tip = star[static_cast<size_t>(2 * i)];
        // The notches before and after the tip; adding 9 modulo 10 steps back one, so tip 0 gets
        // corner 9. The order centre, earlier notch, tip, later notch is counter-clockwise, as
        // Polygon needs.
        const Vec2 left = star[static_cast<size_t>((2 * i + 9) % 10)], right = star[static_cast<size_t>(2 * i + 1)];
        c.Fill(Polygon({o, left, tip, right}), Hex(0xE09A00));
    }
    c.Fill(Capsule({40, 96}, {52, 104}, 5), Hex(0xFFFFFF, 0.55f));
    return c.ToImage();
}

Image Ball() {
    Canvas c(128, 128);
    const Vec2 o{64, 66};
    c.Shadow(Disc(o, 54), {0, -5}, 5, Hex(0x000000, 0.35f));
    // The sphere on top has radius 52, so 4 pixels of this disc remain as an outline.
    c.Fill(Disc(o, 56), kInk);
    c.Fill(Disc(o, 52), Sphere(o, 52, Hex(0x4A5A7A)));
    return c.ToImage();
}

Image RouletteFace(const GlyphPainter& font) {
    const int size = 720;
    Canvas c(size, size);
    const Vec2 o{size * 0.5f, size * 0.5f};
    const float outer = 352, rim = 26;
    c.Shadow(Disc(o, outer - 4), {0, -10}, 10, Hex(0x000000, 0.4f));
    // Stacked discs of radius 352, 344 and 326 leave a white edge 8 pixels wide and a red rim of
    // 18 around the sectors.
    c.Fill(Disc(o, outer), Hex(0xFFFFFF));
    c.Fill(Disc(o, outer - 8), Hex(0xE0463C));
    const Color warm[2] = {Hex(0xFFB020), Hex(0xFF6B4A)};
    const Color highlight[2] = {Hex(0xFFD166), Hex(0xFF8A66)};
    const float inner = outer - rim;
    // Sector k is centred on k * 45 degrees clockwise from straight up.
    const Canvas::Shade sectorShade = [o, inner, warm, highlight](Vec2 p) {
        const Vec2 d = p - o;
        float clockwise = std::atan2(d.x, d.y) * 180.0f / kPi;  // 0 up, 90 right
        if (clockwise < 0) clockwise += 360;
        // The extra 22.5 puts the sector's centre, not its border, on the multiple of 45. At 350
        // degrees, 372.5 / 45 floors to 8, and the modulo brings that back to sector 0.
        const int k = static_cast<int>(std::floor((clockwise + 22.5f) / 45.0f)) % 8;
        const float t = std::clamp(Length(d) / inner, 0.0f, 1.0f);
        return Mix(highlight[k % 2], warm[k % 2], t);
    };
    c.Fill(Disc(o, inner), sectorShade);
    // Thin white spokes on the boundaries.
    for (int k = 0; k < 8; ++k) {
        // Half a sector past each centre, the same borders that sectorShade uses; the two must
        // change together.
        const float a = (22.5f + 45.0f * static_cast<float>(k)) * kPi / 180.0f;
        const Vec2 dir{std::sin(a), std::cos(a)};
        c.Fill(Capsule(o, o + dir * (inner - 2), 3), Hex(0xFFFFFF, 0.9f));
    }
    // Studs on the rim.
    for (int k = 0; k < 16; ++k) {
        // Starting at 11.25 degrees keeps the studs clear of the spoke directions. At radius 352 -
        // 13 - 4 = 335 they sit in the middle of the red rim, which runs from 326 to 344.
        const float a = (11.25f + 22.5f * static_cast<float>(k)) * kPi / 180.0f;
        c.Fill(Disc(o + Vec2{std::sin(a), std::cos(a)} * (outer - rim * 0.5f - 4), 6), Hex(0xFFF3C4));
    }
    for (int k = 0; k < 8; ++k) {
        const float a = 45.0f * static_cast<float>(k) * kPi / 180.0f;
        // Uses the same clockwise angle as the sectors, so number k lands in sector k. The numbers
        // stay upright and are drawn last, over the spokes.
        const Vec2 at = o + Vec2{std::sin(a), std::cos(a)} * (inner * 0.68f);
        font.Draw(c, std::to_string(UiSprites::kSectorNumbers[k]), at, 104, Hex(0xFFFFFF), Hex(0x1B1B2F, 0.8f), 5);
    }
    return c.ToImage();
}

// A bold arrow pointing up; the pivot is the hub's centre, a quarter up
// from the bottom. Short enough to leave the sector numbers readable.
Image RouletteHand() {
    Canvas c(128, 320);
    const Vec2 hub{64, 80};
    // The shaft runs 10 pixels past the base of the triangle, so the parts overlap and the outline
    // has no seam.
    const auto shape = Union(Union(Capsule(hub, {64, 230}, 18), Polygon({{14, 220}, {114, 220}, {64, 310}})),
                             Disc(hub, 42));
    c.Shadow(shape, {0, -6}, 6, Hex(0x000000, 0.4f));
    // The same shape pushed out by 6 pixels; the dark one painted over it leaves a white border.
    c.Fill(Inflate(shape, 6), Hex(0xFFFFFF));
    c.Fill(shape, [](Vec2 p) { return Mix(Hex(0x2B2D42), Hex(0x4A4E73), std::clamp((p.x - 40) / 50.0f, 0.0f, 1.0f)); });
    c.Fill(Disc(hub, 18), Hex(0xFFC83D));
    return c.ToImage();
}

// A white button body (tinted by the image colour) with a glossy top and a
// darker lip at the bottom, for a 720 x 170 button.
Image Button() {
    Canvas c(720, 170);
    const float r = 48;
    c.Shadow(RoundedBox({6, 6}, {714, 164}, r), {0, -4}, 6, Hex(0x000000, 0.35f));
    c.Fill(RoundedBox({6, 6}, {714, 164}, r), Hex(0xB8B8B8));
    // Starts 12 pixels higher than the grey body, which stays visible below as the lip.
    c.Fill(RoundedBox({6, 18}, {714, 164}, r), Hex(0xFFFFFF));
    c.Fill(RoundedBox({30, 104}, {690, 150}, 23), Hex(0xFFFFFF, 0.35f));
    return c.ToImage();
}

Image AdBadge() {
    Canvas c(128, 128);
    const Vec2 o{64, 64};
    c.Shadow(Disc(o, 54), {0, -4}, 4, Hex(0x000000, 0.35f));
    c.Fill(Disc(o, 58), Hex(0xFFFFFF));
    c.Fill(Disc(o, 50), Hex(0xFF5A5F));
    // The corners' average x is (50 + 92 + 50) / 3 = 64, so the triangle looks centred on the disc
    // although its box is not.
    c.Fill(Inflate(Polygon({{50, 38}, {92, 64}, {50, 90}}), 3), Hex(0xFFFFFF));
    return c.ToImage();
}

// The defeat screen's ball with a red cross.
Image BallCross() {
    Canvas c(256, 256);
    const Vec2 o{112, 136};
    c.Shadow(Disc(o, 96), {0, -8}, 8, Hex(0x000000, 0.35f));
    c.Fill(Disc(o, 100), kInk);
    c.Fill(Disc(o, 94), Sphere(o, 94, Hex(0x4A5A7A)));
    const Vec2 x{186, 66};
    c.Fill(Disc(x, 52), Hex(0xFFFFFF));
    c.Fill(Disc(x, 44), Hex(0xFF5A5F));
    // The bar's tip is about 28 + 9 = 37 pixels from the centre, well within the red disc's 44.
    c.Fill(Capsule(x + Vec2{-20, -20}, x + Vec2{20, 20}, 9), Hex(0xFFFFFF));
    c.Fill(Capsule(x + Vec2{-20, 20}, x + Vec2{20, -20}, 9), Hex(0xFFFFFF));
    return c.ToImage();
}

// A soft round glow behind the reward (white, tinted by the image).
Image Glow() {
    Canvas c(256, 256);
    const Vec2 o{128, 128};
    c.Fill(Disc(o, 127), [o](Vec2 p) {
        // Squaring makes the glow fall quickly: alpha is 1 in the middle, 0.25 halfway out and 0
        // at the rim, so the disc's edge can't be seen.
        const float t = std::clamp(1 - Length(p - o) / 127.0f, 0.0f, 1.0f);
        return Color{1, 1, 1, t * t};
    });
    return c.ToImage();
}

}  // namespace

std::vector<UiSprite> UiSprites::Build(const std::filesystem::path& fontFile) {
    const GlyphPainter font(fontFile);
    std::vector<UiSprite> out;
    out.push_back({"Coin", Coin()});
    out.push_back({"Ball", Ball()});
    out.push_back({"RouletteFace", RouletteFace(font)});
    out.push_back({"RouletteHand", RouletteHand()});
    out.push_back({"Button", Button()});
    out.push_back({"AdBadge", AdBadge()});
    out.push_back({"BallCross", BallCross()});
    out.push_back({"Glow", Glow()});
    return out;
}

bool UiSprites::WriteAll(const std::filesystem::path& assets) {
    const std::filesystem::path font = assets / "Fonts" / "DejaVuSans-Bold.ttf";
    // A missing font already decides the result, but the loop still runs so that the sprites get
    // written.
    bool ok = std::filesystem::exists(font);
    if (!ok) engine::Log::Error("UiSprites: no font at {0}", font.string());
    std::filesystem::create_directories(assets / "Sprites");
    for (const UiSprite& s : Build(font)) {
        const std::filesystem::path file = assets / "Sprites" / (s.name + ".png");
        if (ObjWriter::WritePng(s.image, file)) std::printf("wrote %s\n", file.string().c_str());
        else ok = false;
    }
    return ok;
}

}  // namespace content
