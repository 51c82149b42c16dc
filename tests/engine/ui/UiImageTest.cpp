// Image tests with the OpenGL device under SDL's offscreen driver (Mesa):
// what must be visible where, not exact bytes. Set VC_UI_SCREENSHOT to a
// path to keep the sample screen as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/OffscreenGl.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/WritePng.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

using test::At;
using test::RectPlan;

// Draws UI screens through the OpenGL device and checks the pixels read back from it. The tests
// build a canvas with the scene helpers, call Render for one finished frame, then sample single
// pixels or count matching ones in a rectangle. The window is half the 1080 x 1920 canvas, so an
// expected pixel position is the canvas position times 0.5. Rows are counted upward from the
// bottom, in the frame as on the canvas. Colours are compared with a tolerance, and areas mostly
// by minimum counts, so small differences in rasterising do not fail a test.
constexpr int kWidth = 540;
constexpr int kHeight = 960;  // canvas scale 0.5 from 1080 x 1920
constexpr Color kBackground{0.1f, 0.1f, 0.1f};

// Compares channel by channel and ignores alpha. The default 0.06 allows about 15 of 255 levels in
// each channel.
bool Near(const Color& a, const Color& b, float tolerance = 0.06f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// Pixels in the screen rectangle that are close to `c`.
int CountNear(const Texture& image, const UiRect& r, const Color& c) {
    int n = 0;
    // The casts drop fractions and the max edges are exclusive, so {72, 452} to {268, 498} covers
    // exactly 196 x 46 pixels. An empty or inverted rectangle counts 0.
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
        for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
            if (Near(image.GetPixel(x, y), c)) ++n;
    return n;
}

class UiImageTest : public ::test::OffscreenGlSuite<kWidth, kHeight, test::UiScene> {
protected:
    void SetUp() override {
        OffscreenGlSuite::SetUp();
        // The scene's constructor set up a 1080 x 1920 screen. This replaces it with the size
        // Render draws at, which gives the canvas scale of 0.5; the two must agree or the expected
        // pixel positions are off.
        events.SetScreenSize({kWidth, kHeight});
    }
    Texture Render(Backdrop backdrop = Backdrop::SolidColor(kBackground)) {
        FrameSetup setup;
        setup.width = kWidth;
        setup.height = kHeight;
        setup.backdrop = backdrop;
        Gl().BeginFrame(setup);
        renderer.Draw(Gl(), kWidth, kHeight);
        Gl().EndFrame();
        auto pixels = Gl().ReadPixels();
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
        // After a failed read the test goes on with a default-constructed texture.
        EXPECT_TRUE(pixels.has_value());
        return pixels ? std::move(*pixels) : Texture();
    }
};


TEST_F(UiImageTest, ALabelsPixelsAppearWhereTheLabelIs) {
    SceneObject& canvas = AddCanvas();
    // 600 x 160 units at (240, 1200): pixels (120, 600) to (420, 680).
    Text& label = AddRect(canvas, "Label", At({240, 1200}, {600, 160})).AddComponent<Text>();
    label.text = "HELLO";
    // 120 canvas units are 60 pixels at this scale, the size that the height check at the end
    // uses.
    label.fontSize = 120;
    label.color = Color(1, 1, 1);
    const Texture image = Render();
    const UiRect inside{{120, 600}, {420, 680}};
    const int lit = CountNear(image, inside, Color(1, 1, 1));
    EXPECT_GT(lit, 600) << "solid white strokes inside the label";
    // The empty areas start 5 pixels away from the label's edges, so a stray pixel at the border
    // does not count.
    EXPECT_EQ(CountNear(image, {{0, 0}, {540, 595}}, Color(1, 1, 1)), 0) << "nothing below it";
    EXPECT_EQ(CountNear(image, {{0, 685}, {540, 960}}, Color(1, 1, 1)), 0) << "nothing above it";
    // Right way up: the letters' tops (crossbars of E and H in the middle) - the
    // L's foot makes its bottom row wider than its top row.
    const UiRect ink{{120, 600}, {420, 680}};
    // The first and last rows holding at least one near-white pixel. With no such row both stay
    // -1, and the ASSERT_GT after the loop fails instead of a height being computed from nothing.
    int firstRow = -1, lastRow = -1;
    for (int y = 600; y < 680; ++y)
        if (CountNear(image, {{ink.min.x, static_cast<float>(y)}, {ink.max.x, static_cast<float>(y + 1)}}, Color(1, 1, 1)) > 0) {
            if (firstRow < 0) firstRow = y;
            lastRow = y;
        }
    ASSERT_GT(lastRow, firstRow);
    const float height = static_cast<float>(lastRow - firstRow + 1);
    // 60 * 0.73 is 43.8, so with the tolerance of 4 a height of 40 to 47 rows passes.
    EXPECT_NEAR(height, 60 * 0.73f, 4) << "capital height of a 60 px font";
}

TEST_F(UiImageTest, HalfAFilledImageColoursTheLeftHalfOnly) {
    SceneObject& canvas = AddCanvas();
    // 800 x 100 units at (140, 900): pixels (70, 450) to (470, 500).
    Image& bar = AddImage(canvas, "Bar", At({140, 900}, {800, 100}));
    bar.color = Color(1, 0, 0);
    bar.type = ImageType::Filled;
    bar.fillAmount = 0.5f;
    const Texture image = Render();
    // The bar spans x 70 to 470, so half of it ends at 270. Both rectangles stop 2 pixels short of
    // that seam and of the bar's edges, and inside them every pixel must match: 196 * 46 = 9016.
    EXPECT_EQ(CountNear(image, {{72, 452}, {268, 498}}, Color(1, 0, 0)), 196 * 46) << "left half red";
    EXPECT_EQ(CountNear(image, {{272, 452}, {468, 498}}, kBackground), 196 * 46) << "right half untouched";
    EXPECT_EQ(CountNear(image, {{0, 0}, {540, 448}}, Color(1, 0, 0)), 0);
}

// A stretched sprite (a sky: blue at one end, sand at the other) keeps its
// own colour up to its edges; a repeating one bleeds the far end into the
// near one's first row.
TEST_F(UiImageTest, AStretchedSpritesEdgeRowsKeepTheirOwnEnd) {
    SceneObject& canvas = AddCanvas();
    // 800 x 200 units at (140, 900): pixels (70, 450) to (470, 550).
    Image& sky = AddImage(canvas, "Sky", At({140, 900}, {800, 200}));
    const Color blue(0.2f, 0.5f, 1.0f), sand(1.0f, 0.85f, 0.6f);
    // One texel for each end, so the two colours are stretched over the 100 pixel rows 450 to 549
    // and any filtering between them happens inside the bar.
    auto sprite = std::make_shared<Texture>(1, 2);
    sprite->SetPixel(0, 0, blue);
    sprite->SetPixel(0, 1, sand);
    sky.sprite = sprite;
    const Texture image = Render();
    // The bar's outermost rows. Either colour is accepted in either row, so the test does not
    // depend on which way up the sprite is; the last check then demands that the two rows differ.
    for (int y : {450, 549}) {
        const Color c = image.GetPixel(270, y);
        EXPECT_TRUE(Near(c, blue) || Near(c, sand)) << "row " << y << ": " << c.r << " " << c.g << " " << c.b;
    }
    EXPECT_FALSE(Near(image.GetPixel(270, 450), image.GetPixel(270, 549))) << "one end each";
}

// A small finished screen: a rounded panel with a shadow, a title, a
// half-filled bar and a button, over a gradient.
TEST_F(UiImageTest, ASampleScreenLooksFinished) {
    const Color white{1, 1, 1};
    const Color ink{0.16f, 0.18f, 0.25f};
    const Color accent{1.0f, 0.55f, 0.15f};
    const Color green{0.3f, 0.8f, 0.4f};
    SceneObject& canvas = AddCanvas();
    Image& panel = AddImage(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1000}});
    panel.color = white;
    panel.SetRounded(56, 6, Color(0.85f, 0.87f, 0.92f));
    panel.shadowColor = Color(0, 0, 0, 0.45f);
    // y grows upward, so a negative offset drops the shadow below the panel: 18 units, or 9
    // pixels.
    panel.shadowOffset = {0, -18};
    panel.shadowSoftness = 36;

    // The anchors span the panel's full width, so the size's -80 is relative to it: 900 - 80 = 820
    // units wide. The pivot at the top hangs the title 60 units below the panel's upper edge.
    Text& title = AddRect(panel.Owner(), "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-80, 160}}).AddComponent<Text>();
    title.text = "Stage Clear!";
    title.font = Font::Load("Fonts/DejaVuSans-Bold");
    title.fontSize = 100;
    title.color = ink;

    Text& reward = AddRect(panel.Owner(), "Reward", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -240}, {-80, 100}}).AddComponent<Text>();
    reward.text = "+ 133 coins";
    reward.fontSize = 64;
    reward.color = Color(0.45f, 0.48f, 0.55f);

    Image& track = AddImage(panel.Owner(), "Track", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {700, 64}});
    track.color = Color(0.88f, 0.9f, 0.94f);
    // 32 is half of the track's height of 64, which makes its ends full half circles. The fill
    // uses the same radius to follow them.
    track.SetRounded(32);
    // Stretched over the whole track with no size of its own. The half fill is therefore half of
    // the track's width, and the track shows through on the right.
    Image& fill = AddImage(track.Owner(), "Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    fill.color = green;
    fill.SetRounded(32);
    fill.type = ImageType::Filled;
    fill.fillAmount = 0.5f;

    Button& button = AddButton(panel.Owner(), "Claim", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 90}, {560, 170}});
    Image& face = *button.Owner().GetComponent<Image>();
    face.color = accent;
    face.SetRounded(85, 0);
    face.shadowColor = Color(0.6f, 0.3f, 0.0f, 0.5f);
    face.shadowOffset = {0, -10};
    face.shadowSoftness = 6;
    Text& label = AddRect(button.Owner(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {0, 0}}).AddComponent<Text>();
    label.text = "Claim x3";
    label.font = title.font;
    label.fontSize = 72;
    label.color = white;
    label.outlineWidth = 4;
    label.outlineColor = Color(0.75f, 0.35f, 0.05f);

    const Texture image = Render(Backdrop::VerticalGradient(Color(0.25f, 0.35f, 0.7f), Color(0.55f, 0.75f, 1.0f)));
    if (const char* path = std::getenv("VC_UI_SCREENSHOT")) {
        EXPECT_TRUE(WritePng(path, image));
    }

    // The rectangles are asked for in screen pixels and index the image directly. The panel's 900
    // x 1000 units, centred, become x 45 to 495 and y 230 to 730.
    const UiRect panelRect = panel.Owner().GetComponent<RectTransform>()->ScreenRect();
    const UiRect trackRect = track.Owner().GetComponent<RectTransform>()->ScreenRect();
    const UiRect titleRect = title.Owner().GetComponent<RectTransform>()->ScreenRect();
    const UiRect buttonRect = button.Owner().GetComponent<RectTransform>()->ScreenRect();
    // 40 pixels in from the left gives (85, 480), bare panel: the track, 350 pixels wide, begins
    // at x 95.
    EXPECT_TRUE(Near(image.GetPixel(static_cast<int>(panelRect.min.x) + 40, static_cast<int>(panelRect.Center().y)), white));
    EXPECT_FALSE(Near(image.GetPixel(static_cast<int>(panelRect.min.x) + 1, static_cast<int>(panelRect.max.y) - 1), white))
        << "the corner is rounded off";
    const int y = static_cast<int>(trackRect.Center().y);
    // A quarter of the way along lies in the filled half and three quarters in the empty one, both
    // well away from the seam and the round ends.
    EXPECT_TRUE(Near(image.GetPixel(static_cast<int>(trackRect.min.x + trackRect.Width() * 0.25f), y), green));
    EXPECT_TRUE(Near(image.GetPixel(static_cast<int>(trackRect.min.x + trackRect.Width() * 0.75f), y),
                     Color(0.88f, 0.9f, 0.94f)));
    EXPECT_GT(CountNear(image, titleRect, ink), 300) << "the title is drawn in its place";
    // The button covers 280 x 85 = 23800 pixels. Asking for 10000 leaves room for the label, its
    // outline and the rounded corners.
    EXPECT_GT(CountNear(image, buttonRect, accent), 10000) << "the button face";
    EXPECT_GT(CountNear(image, buttonRect, white), 300) << "the button's label";
    // The shadow darkens the backdrop just under the panel.
    const Color below = image.GetPixel(static_cast<int>(panelRect.Center().x), static_cast<int>(panelRect.min.y) - 6);
    const Color far = image.GetPixel(static_cast<int>(panelRect.Center().x), static_cast<int>(panelRect.min.y) - 60);
    EXPECT_LT(below.b, far.b);
}

}  // namespace
}  // namespace engine
