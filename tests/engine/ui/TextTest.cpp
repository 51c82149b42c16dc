// Labels: decoding, line breaking, alignment and pixel-exact glyph quads,
// with the project's own font.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

using test::At;

UiRect Bounds(const std::vector<ScreenQuad>& quads) {
    // Starts inside out so that the first quad replaces both corners. With no quads it stays that
    // way and its height is negative, so a caller should know that something was drawn.
    UiRect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const ScreenQuad& q : quads) {
        r.min = {std::min(r.min.x, q.min.x), std::min(r.min.y, q.min.y)};
        r.max = {std::max(r.max.x, q.max.x), std::max(r.max.y, q.max.y)};
    }
    return r;
}

struct Utf8Case {
    const char* why;
    std::string bytes;
    std::u32string expected;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.why; }

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, Decodes) { EXPECT_EQ(Utf8::Decode(GetParam().bytes), GetParam().expected) << GetParam().why; }

// A broken sequence becomes one U+FFFD however many bytes it has, and decoding goes on with the
// next good character. A sound one joins its payload bits: EB B3 B5 carries 1011, 110011 and
// 110101, which make BCF5. The stray byte's literal is split in two because "b" is a hex digit and
// would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Test,
    ::testing::Values(Utf8Case{"plain ASCII", "Level 1", U"Level 1"},
                      Utf8Case{"Korean syllables (three bytes each)", "\xEB\xB3\xB5\xEC\x85\x80", U"\uBCF5\uC140"},
                      Utf8Case{"a four-byte character", "\xF0\x9F\x8E\x89", U"\U0001F389"},
                      Utf8Case{"a stray continuation byte", "a\x80" "b", U"a\uFFFDb"},
                      Utf8Case{"a sequence cut short by the end", "a\xE2\x82", U"a\uFFFD"},
                      Utf8Case{"an overlong encoding of '/'", "\xC0\xAF", U"\uFFFD"},
                      Utf8Case{"an encoded surrogate", "\xED\xA0\x80", U"\uFFFD"}));

class TextTest : public test::UiScene {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // without checking it.
        font = Font::Load(Font::kDefaultPath);
        ASSERT_TRUE(font) << "assets/Fonts/DejaVuSans.ttf is part of the project";
    }
    Text& AddLabel(const std::string& text, const test::RectPlan& plan, float fontSize = 50) {
        // The first label makes the canvas and later ones share it, so a test can change the
        // window first and add labels afterwards.
        if (!canvas) canvas = &AddCanvas();
        Text& t = AddRect(*canvas, "Label", plan).AddComponent<Text>();
        t.text = text;
        t.fontSize = fontSize;
        return t;
    }
    std::shared_ptr<Font> font;
    SceneObject* canvas = nullptr;
};

struct AlignCase {
    HorizontalAlign h;
    VerticalAlign v;
};

void PrintTo(const AlignCase& c, std::ostream* os) {
    // Indexed by the enum's number, so the names must stand in the order of its values, and a new
    // alignment needs a name here too.
    const char* h[] = {"left", "centre", "right"};
    const char* v[] = {"top", "middle", "bottom"};
    *os << h[static_cast<int>(c.h)] << " " << v[static_cast<int>(c.v)];
}

class TextAlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

// A one-line label in the 800 x 200 rectangle at (100, 100).
TEST_P(TextAlignTest, TheInkSitsWhereTheAlignmentSays) {
    Text& label = AddLabel("Level 12", At({100, 100}, {800, 200}));
    label.horizontalAlignment = GetParam().h;
    label.verticalAlignment = GetParam().v;
    // The bounds are those of the glyph quads, not of the line's advance widths. Letters leave a
    // little space at their sides, hence the tolerances below.
    const UiRect ink = Bounds(DrawQuads());
    ASSERT_EQ(DrawQuads().size(), 7u) << "one quad per visible glyph, none for the space";
    // The rectangle runs from 100 to 900 across and from 100 to 300 up, so its centre is (500,
    // 200).
    switch (GetParam().h) {
    case HorizontalAlign::Left: EXPECT_NEAR(ink.min.x, 100, 8); break;
    case HorizontalAlign::Center: EXPECT_NEAR(ink.Center().x, 500, 4); break;
    case HorizontalAlign::Right: EXPECT_NEAR(ink.max.x, 900, 8); break;
    }
    switch (GetParam().v) {
    case VerticalAlign::Top: EXPECT_NEAR(ink.max.y, 300 - 12, 10); break;  // an ascent above capitals
    case VerticalAlign::Middle: EXPECT_NEAR(ink.Center().y, 200, 8); break;
    case VerticalAlign::Bottom: EXPECT_NEAR(ink.min.y, 100 + 12, 6); break;  // a descent below the baseline
    }
    // The tolerances above would let ink stray a few pixels outside, for example to 92 on the
    // left; these four checks do not.
    EXPECT_GE(ink.min.x, 100);
    EXPECT_LE(ink.max.x, 900);
    EXPECT_GE(ink.min.y, 100);
    EXPECT_LE(ink.max.y, 300);
}

// Five of the nine pairs, chosen so that each horizontal and each vertical value is used at least
// once.
INSTANTIATE_TEST_SUITE_P(
    Alignments, TextAlignTest,
    ::testing::Values(AlignCase{HorizontalAlign::Left, VerticalAlign::Top},
                      AlignCase{HorizontalAlign::Center, VerticalAlign::Middle},
                      AlignCase{HorizontalAlign::Right, VerticalAlign::Bottom},
                      AlignCase{HorizontalAlign::Left, VerticalAlign::Bottom},
                      AlignCase{HorizontalAlign::Right, VerticalAlign::Top}));

// A growing number (money, score) in a label that shrinks to fit keeps its ink
// inside its box at any length; one that fits keeps its size; a label that
// does not shrink runs over, as before.
TEST_F(TextTest, AShrinkingLabelKeepsItsInkInsideItsBox) {
    // "inside" says whether the ink must lie in the box, "fullSize" whether the label must keep
    // its 56 pixels. The last row repeats the second without shrinking: it must run over, which
    // proves that the number really is too wide at full size.
    struct Row {
        const char* text;
        bool shrink;
        bool inside;
        bool fullSize;
    } rows[] = {
        {"125", true, true, true},
        {"9271125", true, true, false},
        {"99999999999", true, true, false},
        {"9271125", false, false, true},
    };
    const UiRect box{{100, 100}, {308, 212}};  // the money pill's number box
    Text& label = AddLabel("", At(box.min, box.max - box.min), 56);
    // With wrapping on, a long text could go on to another line; off, shrinking is the only way to
    // make it fit.
    label.wrap = false;
    for (const Row& r : rows) {
        label.text = r.text;
        label.shrinkToFit = r.shrink;
        const UiRect ink = Bounds(DrawQuads());
        const bool inside = ink.min.x >= box.min.x && ink.max.x <= box.max.x && ink.min.y >= box.min.y && ink.max.y <= box.max.y;
        EXPECT_EQ(inside, r.inside) << r.text << ": ink " << ink.min.x << " to " << ink.max.x;
        // Pixels per canvas unit. The window keeps the reference size here, so this is 1 and a
        // full-size label is drawn at exactly 56.
        const float scale = Canvas::ScreenSize().x / 1080.0f;
        EXPECT_EQ(label.DrawnPixelSize(scale, box) == 56, r.fullSize) << r.text;
    }
}

TEST_F(TextTest, GlyphsAreDrawnPixelForPixelAtEveryScale) {
    AddLabel("Score 1234", At({100, 100}, {800, 200}));
    // The third window gives a scale of about 0.7007, so positions and the font size come out
    // fractional and the rounding is really put to use.
    for (Vec2Int window : {Vec2Int{1080, 1920}, Vec2Int{540, 960}, Vec2Int{757, 1345}}) {
        events.SetScreenSize(window);
        for (const ScreenQuad& q : DrawQuads()) {
            ASSERT_TRUE(q.texture);
            EXPECT_EQ(q.min.x, std::round(q.min.x));
            EXPECT_EQ(q.min.y, std::round(q.min.y));
            // One texel per pixel: no stretching, so no blur.
            EXPECT_FLOAT_EQ((q.uvMax.x - q.uvMin.x) * q.texture->Width(), q.max.x - q.min.x);
            EXPECT_FLOAT_EQ((q.uvMax.y - q.uvMin.y) * q.texture->Height(), q.max.y - q.min.y);
        }
    }
    // Rasterised afresh for the window, not scaled from another size.
    events.SetScreenSize({1080, 1920});
    // Ink height at the reference size, to be compared with that in a window half as large. The
    // two pixels allowed cover glyph edges falling on whole pixels at each size.
    const float big = Bounds(DrawQuads()).Height();
    events.SetScreenSize({540, 960});
    const float small = Bounds(DrawQuads()).Height();
    EXPECT_NEAR(small, big / 2, 2);
}

TEST_F(TextTest, TheOutlineIsDrawnUnderEveryLetter) {
    Text& label = AddLabel("Win", At({100, 100}, {800, 200}));
    label.outlineWidth = 4;
    label.outlineColor = Color(0, 0, 0, 1);
    label.color = Color(1, 1, 1, 1);
    const auto quads = DrawQuads();
    // Three letters, each drawn twice. All outlines come before all fills, so the outline of one
    // letter cannot cover the fill of its neighbour; quad i is the outline of the fill at i + 3.
    ASSERT_EQ(quads.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(quads[i].color, Color(0, 0, 0, 1)) << "outlines first";
        EXPECT_EQ(quads[i + 3].color, Color(1, 1, 1, 1));
        // An outline of 4 adds 4 pixels on each side, so the quad is 8 wider and starts 4 further
        // left.
        EXPECT_FLOAT_EQ(quads[i].max.x - quads[i].min.x, quads[i + 3].max.x - quads[i + 3].min.x + 8);
        EXPECT_FLOAT_EQ(quads[i].min.x, quads[i + 3].min.x - 4);
    }
}

TEST_F(TextTest, ACharacterNoFontHasShowsAsABox) {
    // Supplementary private use: in no font of the project.
    EXPECT_EQ(font->GlyphFor(U'\U0010FFFD'), Font::kMissingGlyph);
    // The missing glyph is a real entry in the atlas with a size of its own, so text that the font
    // lacks still takes up room and can be seen.
    const AtlasGlyph& box = font->Glyph(Font::kMissingGlyph, 50);
    ASSERT_TRUE(box.page);
    EXPECT_GT(box.width, 10);
    EXPECT_GT(box.height, 20);
    // The four bytes are U+10FFFD in UTF-8, the same character as above, now passed through
    // decoding and layout as well.
    AddLabel("A\xF4\x8F\xBF\xBD", At({100, 100}, {800, 200}));
    EXPECT_EQ(DrawQuads().size(), 2u) << "the box is drawn, not skipped";
}

// The main font has no Hangul: each such character comes from the fallback
// font, drawn as itself beside the main font's letters on the same line.
TEST_F(TextTest, HangulComesGlyphByGlyphFromTheFallbackFont) {
    EXPECT_EQ(font->OwnGlyphFor(U'\uAC00'), Font::kMissingGlyph) << "DejaVu has no Hangul";
    // OwnGlyphFor asks the main font alone, while GlyphFor goes on to the fallback. The number it
    // returns is used with the main font's Glyph and Advance, so callers need not know which font
    // a glyph came from.
    const int hangul = font->GlyphFor(U'\uAC00');
    ASSERT_NE(hangul, Font::kMissingGlyph) << "the fallback font is missing from the assets";
    const AtlasGlyph& box = font->Glyph(Font::kMissingGlyph, 50);
    const AtlasGlyph& ga = font->Glyph(hangul, 50);
    ASSERT_TRUE(ga.page);
    EXPECT_NE(ga.page, box.page) << "drawn from the fallback's own atlas";
    EXPECT_GT(ga.width, box.width) << "a full-width syllable, not the narrow box";
    // A syllable is about an em wide; the box is narrower.
    EXPECT_GT(font->Advance(hangul, 50), 40.0f);
    EXPECT_LT(font->Advance(Font::kMissingGlyph, 50), 40.0f);
    // "A" then three syllables: four quads, every one drawn.
    AddLabel("A\xEB\xB3\xB5\xEC\x85\x80\xEA\xB0\x80", At({100, 100}, {800, 200}));
    const auto quads = DrawQuads();
    ASSERT_EQ(quads.size(), 4u);
    // A line with both fonts changes texture partway, so its quads cannot be taken as sharing one.
    EXPECT_NE(quads[0].texture, quads[1].texture);
    // Each quad starts to the right of the one before, so both fonts advance the same pen
    // position.
    for (size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].min.x, quads[i - 1].min.x);
}

TEST_F(TextTest, ColourAndGroupOpacityReachTheQuads) {
    Text& label = AddLabel("Hi", At({100, 100}, {800, 200}));
    label.color = Color(1, 0.5f, 0, 0.8f);
    // The group sits on the canvas object, not on the label, so the opacity has to come down from
    // a parent. It multiplies alpha alone: 0.8 * 0.5 = 0.4, with the colour channels unchanged.
    // Halving is exact in floating point, so the colours can be compared for equality.
    label.Owner().Parent()->AddComponent<CanvasGroup>().alpha = 0.5f;
    for (const ScreenQuad& q : DrawQuads()) EXPECT_EQ(q.color, Color(1, 0.5f, 0, 0.4f));
    label.Owner().Parent()->GetComponent<CanvasGroup>()->alpha = 0;
    // At zero opacity no quads are made at all, rather than fully transparent ones.
    EXPECT_TRUE(DrawQuads().empty());
}

TEST_F(TextTest, LinesBreakAtSpacesWithinTheWidth) {
    const auto r = TextLayout::Build(*font, U"one two three four", 50, 250);
    ASSERT_GE(r.lines.size(), 2u);
    size_t glyphs = 0;
    for (const TextLine& line : r.lines) {
        EXPECT_LE(line.width, 250);
        glyphs += line.glyphs.size();
    }
    // The text has 18 characters, three of them spaces, so more glyphs than that would mean some
    // were laid out twice.
    EXPECT_LE(glyphs, 18u) << "spaces at a break are dropped";
    // A width of 0 means no limit, not a line with no room.
    EXPECT_EQ(TextLayout::Build(*font, U"one two three four", 50, 0).lines.size(), 1u) << "no width, no wrapping";
    // The two newlines in a row leave an empty line that still counts: "one", "two", nothing,
    // "three".
    EXPECT_EQ(TextLayout::Build(*font, U"one\ntwo\n\nthree", 50, 0).lines.size(), 4u) << "newlines always break";
}

TEST_F(TextTest, AWordWiderThanTheLineBreaksBetweenLetters) {
    const auto r = TextLayout::Build(*font, U"Supercalifragilistic", 50, 200);
    ASSERT_GE(r.lines.size(), 3u);
    for (const TextLine& line : r.lines) {
        EXPECT_LE(line.width, 200);
        // Breaking a word must not leave a blank line, such as one before it when its first
        // letters already overflow.
        EXPECT_FALSE(line.glyphs.empty());
    }
}

TEST_F(TextTest, KoreanBreaksBetweenSyllablesWithoutSpaces) {
    // Eight syllables, about 50 px each, in 100 px.
    const auto r = TextLayout::Build(*font, U"\uBCF5\uC140\uC774\uC5B4\uC0C9\uCE60\uD558\uAE30", 50, 100);
    // Two syllables fill a line, which makes about four lines; asking for three leaves room for
    // slightly narrower letters.
    EXPECT_GE(r.lines.size(), 3u);
    for (const TextLine& line : r.lines) EXPECT_LE(line.width, 100);
}

TEST_F(TextTest, AMissingOrCorruptFontIsLoggedAndGivesNothing) {
    // Must exist before the loads, since it is what the error messages are read from.
    LogCapture log;
    EXPECT_FALSE(Font::Load("Fonts/NoSuchFont"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Fonts/NoSuchFont"));
    // Thirteen bytes are enough to hold the 12-byte header a font begins with, so it is their
    // content that is wrong and not only their number.
    EXPECT_FALSE(Font::FromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, "junk.ttf"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"junk.ttf\" is not a TrueType or OpenType font"));
    // A label without a font of its own uses the default one.
    Text& label = AddLabel("Ok", At({100, 100}, {800, 200}));
    // Equality here is of the object itself: loading the default path again must give the font
    // that SetUp already holds, not a second copy.
    EXPECT_EQ(label.EffectiveFont(), font);
    EXPECT_EQ(DrawQuads().size(), 2u);
}

TEST_F(TextTest, PreferredSizeIsInCanvasUnits) {
    Text& label = AddLabel("Level 1", At({100, 100}, {800, 200}));
    const Vec2 atReference = label.PreferredSize();
    events.SetScreenSize({540, 960});
    const Vec2 atHalf = label.PreferredSize();
    EXPECT_GT(atReference.x, 100);
    // The window's scale is divided out again, so the width stays close to the first one instead
    // of halving. It is not exactly equal because letters are measured at 25 pixels here and at 50
    // before.
    EXPECT_NEAR(atHalf.x, atReference.x, 8);
    // One line at size 50 is 50 * 1.164 = 58.2 units high, whichever letters it holds.
    EXPECT_NEAR(atReference.y, 50 * 1.164f, 2) << "DejaVu's ascent plus descent";
}

}  // namespace
}  // namespace engine
