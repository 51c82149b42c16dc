/*
 * Draws small symbols from signed distance formulas and saves them as PNG files. For a texel,
 * Distance picks the shape and says how far the point lies from its edge, Coverage turns that into
 * an alpha, and Over lays the dark mark on what is beneath it. Mark puts it on its own white
 * outline, while Dots puts it on the image from AimDots. WriteAll makes both pictures for each
 * symbol. Nothing is kept between calls, so an image depends just on its symbol and size.
 */
#include "apps/content-builder/MarkSprites.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "apps/content-builder/AimDots.h"
#include "apps/content-builder/ObjWriter.h"
#include "engine/render/CubeFace.h"
#include "game/enemy/ColorSymbols.h"

namespace content {

namespace {

using engine::Vec2;

float Length(Vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Sign(float v) { return v < 0.0f ? -1.0f : (v > 0.0f ? 1.0f : 0.0f); }

// Here b holds half the width and height. Outside, the positive parts give the distance to the
// nearest edge or corner: an excess of (0.3, 0.4) gives 0.5. Inside, the first term is zero and
// the larger negative part is the distance to the nearest side, so the centre of a 0.44 box gives
// -0.44.
float Box(Vec2 p, Vec2 b) {
    const Vec2 d{std::fabs(p.x) - b.x, std::fabs(p.y) - b.y};
    return Length({std::max(d.x, 0.0f), std::max(d.y, 0.0f)}) + std::min(std::max(d.x, d.y), 0.0f);
}

// An equilateral triangle pointing up, with r as half its side. Mirroring in x and then folding
// across a slanted line brings the point to the bottom edge, so one segment of length 2r stands
// for three sides. The centre with r = 1 gives about -0.577.
float Triangle(Vec2 p, float r) {
    const float k = 1.7320508f;
    p.x = std::fabs(p.x) - r;
    p.y = p.y + r / k;
    if (p.x + k * p.y > 0.0f) p = Vec2{(p.x - k * p.y) / 2.0f, (-k * p.x - p.y) / 2.0f};
    p.x -= std::clamp(p.x, -2.0f * r, 0.0f);
    return -Length(p) * Sign(p.y);
}

// A five-pointed star with one tip up at radius r. The angle is measured from the y axis and
// folded into one tenth of the circle, so a single edge is enough.
float Star(Vec2 p, float r) {
    const float an = 3.1415927f / 5.0f, en = 3.1415927f / 3.0f;
    const Vec2 acs{std::cos(an), std::sin(an)}, ecs{std::cos(en), std::sin(en)};
    // GLSL's mod: always towards minus infinity.
    const float a = std::atan2(p.x, p.y);
    // The floor keeps negative angles in range: with a 72 degree sector, -10 becomes 62, and then
    // 26 after the 36 is taken off. A remainder that kept the sign would give -46, outside the
    // sector.
    const float bn = a - 2.0f * an * std::floor(a / (2.0f * an)) - an;
    const float len = Length(p);
    p = Vec2{len * std::cos(bn), std::fabs(len * std::sin(bn))};
    p = Vec2{p.x - r * acs.x, p.y - r * acs.y};
    const float t = std::clamp(-Dot(p, ecs), 0.0f, r * acs.y / ecs.y);
    p = Vec2{p.x + ecs.x * t, p.y + ecs.y * t};
    return Length(p) * Sign(p.x);
}

// The heart's tip is at the origin and its lobes rise above y = 1, so the caller shifts it down to
// centre it. Points beyond the diagonal are measured to the lobe's circle, the rest to the
// straight side or the notch at the top.
float Heart(Vec2 p) {
    p.x = std::fabs(p.x);
    if (p.y + p.x > 1.0f) return Length({p.x - 0.25f, p.y - 0.75f}) - 0.35355339f;
    const Vec2 a{p.x, p.y - 1.0f};
    const float m = 0.5f * std::max(p.x + p.y, 0.0f);
    const Vec2 b{p.x - m, p.y - m};
    return std::sqrt(std::min(Dot(a, a), Dot(b, b))) * Sign(p.x - p.y);
}

// A circle of radius r1 at the origin, one of radius r2 at height h, and the straight sides
// touching both. k tells which of the three is nearest. The height must exceed the difference of
// the radii, or the square root has no real value.
float Drop(Vec2 p, float r1, float r2, float h) {
    p.x = std::fabs(p.x);
    const float b = (r1 - r2) / h, a = std::sqrt(1.0f - b * b), k = Dot(p, {-b, a});
    if (k < 0.0f) return Length(p) - r1;
    if (k > a * h) return Length({p.x, p.y - h}) - r2;
    return Dot(p, {a, b}) - r1;
}

// Colours are not premultiplied, so the mix is divided by the resulting alpha. Two fully
// transparent inputs return early, which avoids dividing by zero.
engine::Color Over(const engine::Color& top, const engine::Color& under) {
    const float a = top.a + under.a * (1.0f - top.a);
    if (a <= 0.0f) return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// The edge itself is half covered, and the alpha runs from 1 to 0 across a band aa wide. Callers
// pass one texel's width, 2 / 64 = 0.03125 at the default size.
float Coverage(float d, float aa) { return std::clamp(0.5f - d / aa, 0.0f, 1.0f); }

}  // namespace

float MarkSprites::Distance(int mark, Vec2 p) {
    switch (mark) {
        case 1: return Length(p) - 0.42f;
        case 2: return Triangle({p.x, p.y + 0.08f}, 0.62f);
        case 3: return Box(p, {0.44f, 0.44f});
        case 4: return Star({p.x, p.y + 0.04f}, 0.66f);
        // The sum of the absolute values grows faster than true distance across a slanted side;
        // multiplying by one over the square root of two corrects it.
        case 5: return (std::fabs(p.x) + std::fabs(p.y) - 0.74f) * 0.70710678f;
        case 6: return std::min(Box(p, {0.58f, 0.17f}), Box(p, {0.17f, 0.58f}));
        // A scaled point gives a scaled distance, so the result is divided by the same factor to
        // keep the edge equally soft for each symbol.
        case 7: return Heart({p.x * 0.95f, (p.y + 0.6f) * 0.95f}) / 0.95f;
        case 8: return Drop({p.x, p.y + 0.22f}, 0.38f, 0.02f, 0.78f);
        default: return 1.0f;
    }
}

Image MarkSprites::Mark(int mark, int size) {
    Image image(size, size, engine::Color(1, 1, 1, 0));
    const float aa = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Rows run top first; the shapes have y up.
            const Vec2 p{(static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f,
                         1.0f - (static_cast<float>(y) + 0.5f) / size * 2.0f};
            // Drawn a little larger than on a voxel face: the ball is small on screen.
            const float d = Distance(mark, {p.x / 1.3f, p.y / 1.3f}) * 1.3f;
            // Taking 0.2 off the distance grows the shape by that much, 6.4 texels at size 64, and
            // the dark fill then covers all but the rim.
            const engine::Color outline(1, 1, 1, Coverage(d - 0.2f, aa));
            const engine::Color fill(0.09f, 0.09f, 0.12f, Coverage(d, aa));
            image.SetPixel(x, y, Over(fill, outline));
        }
    return image;
}

Image MarkSprites::Dots(int mark, int size) {
    Image image = AimDots::Build(size);
    const float aa = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec2 p{(static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f,
                         1.0f - (static_cast<float>(y) + 0.5f) / size * 2.0f};
            // The mark fills the dot's middle; the dot's colour rings it.
            const float d = Distance(mark, {p.x / 0.5f, p.y / 0.5f}) * 0.5f;
            const engine::Color under = image.GetPixel(x, y);
            // Multiplying by the dot's alpha keeps the mark from spilling into the transparent
            // area around it.
            const float c = Coverage(d, aa) * under.a;
            image.SetPixel(x, y, Over(engine::Color(0.09f, 0.09f, 0.12f, c), under));
        }
    return image;
}

bool MarkSprites::WriteAll(const std::filesystem::path& assets) {
    const std::filesystem::path folder = assets / "Textures" / "Marks";
    std::filesystem::create_directories(folder);
    bool ok = true;
    // Symbols are numbered from 1; Distance has no shape for 0 and answers a constant that leaves
    // the image blank.
    for (int mark = 1; mark <= engine::kCubeMarks; ++mark) {
        const std::string name = ColorSymbols::Name(mark);
        ok &= ObjWriter::WritePng(Mark(mark), folder / (name + ".png"));
        ok &= ObjWriter::WritePng(Dots(mark), folder / ("dots_" + name + ".png"));
    }
    return ok;
}

}  // namespace content
