// What an image hands to the renderer: the filled part, the fitted sprite,
// the panel's corner, outline and shadow in pixels.
#include <gtest/gtest.h>

#include "engine/assets/StandardLoaders.h"
#include "engine/assets/TemplateReader.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiOverlay.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

using test::At;
using ImageScene = test::UiScene;

// One row of the fill table. When visible is false the test stops before looking at rect and the
// texture coordinates, so such a row leaves them as {}.
struct FillCase {
    const char* why;
    ImageType type;
    FillMethod method;
    FillOrigin origin;
    float amount;
    bool visible;
    UiRect rect;  // of the 200 x 100 image at (0, 0)
    Vec2 uvMin, uvMax;
};

// Found by GoogleTest through argument-dependent lookup, so it has to stay in the namespace of
// FillCase. A failing case is then named by its sentence instead of a dump of its bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.why; }

class ImageFillTest : public ::testing::TestWithParam<FillCase> {};

// Calls DrawnRect directly on a bare Image, with no canvas or scene, so only the cutting of
// rectangle and texture is under test.
TEST_P(ImageFillTest, TheFilledPartAndItsTextureCoordinates) {
    const FillCase& c = GetParam();
    Image image;
    image.type = c.type;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    UiRect drawn;
    Vec2 uvMin, uvMax;
    // The return value says whether there is anything to draw; the rectangle and both texture
    // corners come back through the reference arguments.
    ASSERT_EQ(image.DrawnRect({{0, 0}, {200, 100}}, drawn, uvMin, uvMax), c.visible) << c.why;
    if (!c.visible) return;
    EXPECT_EQ(drawn, c.rect) << c.why;
    EXPECT_EQ(uvMin, c.uvMin) << c.why;
    EXPECT_EQ(uvMax, c.uvMax) << c.why;
}

// Rectangle and texture are cut by the same fraction, so the picture is cropped and not squeezed.
// From the right at 0.25, 200 * 0.25 = 50 pixels remain: x runs from 150 to 200 and u from 0.75 to
// 1. Vertical at 0.4 keeps y from 0 to 40, because y grows upwards and Start is the bottom. An
// amount of 1.7 gives the same result as 1.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    ::testing::Values(
        FillCase{"a simple image ignores the amount", ImageType::Simple, FillMethod::Horizontal, FillOrigin::Start, 0.3f, true, {{0, 0}, {200, 100}}, {0, 0}, {1, 1}},
        FillCase{"half a loading bar from the left", ImageType::Filled, FillMethod::Horizontal, FillOrigin::Start, 0.5f, true, {{0, 0}, {100, 100}}, {0, 0}, {0.5f, 1}},
        FillCase{"from the right edge", ImageType::Filled, FillMethod::Horizontal, FillOrigin::End, 0.25f, true, {{150, 0}, {200, 100}}, {0.75f, 0}, {1, 1}},
        FillCase{"upwards from the bottom", ImageType::Filled, FillMethod::Vertical, FillOrigin::Start, 0.4f, true, {{0, 0}, {200, 40}}, {0, 0}, {1, 0.4f}},
        FillCase{"empty shows nothing", ImageType::Filled, FillMethod::Horizontal, FillOrigin::Start, 0.0f, false, {}, {}, {}},
        FillCase{"beyond full is full", ImageType::Filled, FillMethod::Horizontal, FillOrigin::Start, 1.7f, true, {{0, 0}, {200, 100}}, {0, 0}, {1, 1}}));

// The 64 x 32 sprite is twice as wide as tall, so in a 200 x 200 square the width is the limit:
// 200 x 100, with the spare 100 split into 50 below and 50 above.
TEST(ImageAspectTest, APreservedAspectSpriteIsFittedAndCentred) {
    Image image;
    image.sprite = std::make_shared<Texture>(64, 32);
    image.preserveAspect = true;
    UiRect drawn;
    Vec2 uvMin, uvMax;
    ASSERT_TRUE(image.DrawnRect({{0, 0}, {200, 200}}, drawn, uvMin, uvMax));
    EXPECT_EQ(drawn, (UiRect{{0, 50}, {200, 150}}));
}

// The window is half the reference size, so each length given in canvas units reaches the quad
// halved: the radius 40 becomes 20, the outline 4 becomes 2 and the shadow offset -10 becomes -5.
TEST_F(ImageScene, APanelsCornerOutlineAndShadowScaleWithTheCanvas) {
    events.SetScreenSize({540, 960});
    SceneObject& canvas = AddCanvas();
    Image& panel = AddImage(canvas, "Panel", At({100, 100}, {600, 400}));
    panel.color = Color(1, 1, 1, 1);
    panel.SetRounded(40, 4, Color(0.1f, 0.1f, 0.1f, 1));
    panel.shadowColor = Color(0, 0, 0, 0.5f);
    panel.shadowOffset = {0, -10};
    panel.shadowSoftness = 20;
    // The group sits on the canvas and not on the panel, so this also checks that opacity is
    // inherited. It multiplies each alpha: 1 * 0.5 for the fill, 0.5 * 0.5 = 0.25 for the shadow.
    canvas.AddComponent<CanvasGroup>().alpha = 0.5f;
    const auto& quads = DrawQuads();
    // Fill, outline and shadow travel in a single quad, not one quad each.
    ASSERT_EQ(quads.size(), 1u);
    const ScreenQuad& q = quads[0];
    EXPECT_EQ(q.shape, QuadShape::RoundedRectangle);
    EXPECT_EQ(q.min, (Vec2{50, 50}));
    EXPECT_EQ(q.max, (Vec2{350, 250}));
    EXPECT_FLOAT_EQ(q.cornerRadius, 20);
    EXPECT_FLOAT_EQ(q.outlineWidth, 2);
    EXPECT_FLOAT_EQ(q.shadowSoftness, 10);
    EXPECT_EQ(q.shadowOffset, (Vec2{0, -5}));
    EXPECT_FLOAT_EQ(q.color.a, 0.5f);
    EXPECT_FLOAT_EQ(q.shadowColor.a, 0.25f) << "group opacity fades the shadow too";
}

TEST_F(ImageScene, ASpriteIsAuthoredByResourcePath) {
    // The sprite field holds only a path, so the loaders have to be registered before the template
    // is instantiated.
    RegisterStandardLoaders();
    auto screen = TemplateReader("icon.json").Read(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Icon", "components": [{"type": "RectTransform"},
        {"type": "Image", "fields": {"sprite": "Models/Barrel", "preserveAspect": true}}]}]})");
    ASSERT_TRUE(screen);
    Image& icon = *screen->Instantiate().Find("Icon")->GetComponent<Image>();
    ASSERT_TRUE(icon.sprite);
    const auto& quads = DrawQuads();
    ASSERT_EQ(quads.size(), 1u);
    // Compares addresses: the quad must point at the very texture the Image holds, not at an equal
    // copy.
    EXPECT_EQ(quads[0].texture, icon.sprite.get());
}

// Each image gets its own x position, 0 to 3, which serves as a tag: reading min.x from the quads
// in turn gives back the draw order. "Under" is created last but comes first, because its canvas
// has sort order -1.
TEST_F(ImageScene, DrawOrderIsParentsFirstThenSiblingsInOrder) {
    SceneObject& canvas = AddCanvas();
    Image& a = AddImage(canvas, "A", At({0, 0}, {10, 10}));
    AddImage(a.Owner(), "A1", At({1, 0}, {10, 10}));
    AddImage(canvas, "B", At({2, 0}, {10, 10}));
    AddImage(AddCanvas("Second", -1), "Under", At({3, 0}, {10, 10}));
    std::vector<float> order;
    for (const ScreenQuad& q : DrawQuads()) order.push_back(q.min.x);
    EXPECT_EQ(order, (std::vector<float>{3, 0, 1, 2})) << "Under (lower sort order), A, A1, B";
}

TEST_F(ImageScene, TheCanvasIsDrawnAsARenderWorldOverlay) {
    NullRenderDevice device;
    RenderWorld world(device);
    world.SetViewport(540, 960);
    // Declared after the world it is given, so it is destroyed first, while that world still
    // exists.
    UiOverlay overlay(world, renderer);
    SceneObject& canvas = AddCanvas();
    AddImage(canvas, "Box", At({100, 100}, {200, 200}));
    // Nothing here sets the screen size or draws the UI directly; both the quad count and the size
    // checked below come about through the viewport and this frame.
    world.DrawFrame();
    EXPECT_EQ(renderer.LastQuadCount(), 1);
    EXPECT_EQ(Canvas::ScreenSize(), (Vec2Int{540, 960})) << "the overlay's size reaches the canvases";
}

}  // namespace
}  // namespace engine
