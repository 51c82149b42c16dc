// Where elements land on the screen: canvas scaling from the reference
// resolution, anchors and pivots across window sizes, nesting.
#include <gtest/gtest.h>

#include "engine/ui/VerticalLayout.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

using test::RectPlan;
using test::UiScene;

::testing::AssertionResult RectNear(const UiRect& actual, const UiRect& expected, float tolerance = 0.01f) {
    // Each edge is compared on its own, so the tolerance is in pixels per edge and errors do not
    // add up across the rectangle. An edge that is not a number fails every comparison and so can
    // never count as near.
    const bool near = std::fabs(actual.min.x - expected.min.x) <= tolerance &&
                      std::fabs(actual.min.y - expected.min.y) <= tolerance &&
                      std::fabs(actual.max.x - expected.max.x) <= tolerance &&
                      std::fabs(actual.max.y - expected.max.y) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.min.x << ", " << actual.min.y << ")-(" << actual.max.x
                                         << ", " << actual.max.y << "), expected (" << expected.min.x << ", "
                                         << expected.min.y << ")-(" << expected.max.x << ", " << expected.max.y << ")";
}

// One row for the scale test: the window in pixels, the canvas settings, and the pixels per canvas
// unit that must come out.
struct ScaleCase {
    const char* why;
    Vec2Int window;
    Vec2 reference;
    float match;
    CanvasScaleMode mode;
    float expected;
};

// GoogleTest finds this by argument lookup and prints the reason as the parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.why; }

// UiScene is a fixture already, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class CanvasScaleTest : public UiScene, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScaleFactorFollowsTheWindow) {
    const ScaleCase& c = GetParam();
    events.SetScreenSize(c.window);
    Canvas& canvas = *AddCanvas().GetComponent<Canvas>();
    canvas.referenceResolution = c.reference;
    canvas.matchWidthOrHeight = c.match;
    canvas.scaleMode = c.mode;
    // Set for every row, though only the ConstantPixelSize row expects 2. In the other rows a
    // result of 2 would show that the mode was ignored.
    canvas.scaleFactor = 2.0f;
    EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-4f) << c.why;
    // The canvas covers the window whatever the scale.
    EXPECT_TRUE(RectNear(canvas.RootPlacement().ScreenRect(),
                         {{0, 0}, {static_cast<float>(c.window.x), static_cast<float>(c.window.y)}}, 0.05f))
        << c.why;
}

// Scaling with the screen mixes the width ratio and the height ratio by the match value, as
// powers. For 1080 x 960 the ratios are 1 and 0.5, so halfway gives sqrt(1 * 0.5) = 0.7071; for
// 1920 x 1080 they are 1.7778 and 0.5625, whose product is 1. Expand takes the smaller ratio
// instead: 768 x 1024 gives 0.711 and 0.533, so 0.533 wins and the whole reference area still
// fits.
INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasScaleTest,
    ::testing::Values(
        ScaleCase{"the reference window itself", {1080, 1920}, {1080, 1920}, 0.5f, CanvasScaleMode::ScaleWithScreenSize, 1.0f},
        ScaleCase{"the default phone window, half size", {540, 960}, {1080, 1920}, 0.5f, CanvasScaleMode::ScaleWithScreenSize, 0.5f},
        ScaleCase{"wider than the reference, matching width", {1080, 960}, {1080, 1920}, 0.0f, CanvasScaleMode::ScaleWithScreenSize, 1.0f},
        ScaleCase{"wider than the reference, matching height", {1080, 960}, {1080, 1920}, 1.0f, CanvasScaleMode::ScaleWithScreenSize, 0.5f},
        ScaleCase{"halfway between is the geometric mean", {1080, 960}, {1080, 1920}, 0.5f, CanvasScaleMode::ScaleWithScreenSize, 0.70710678f},
        ScaleCase{"a landscape desktop window balances out", {1920, 1080}, {1080, 1920}, 0.5f, CanvasScaleMode::ScaleWithScreenSize, 1.0f},
        ScaleCase{"a fixed scale ignores the window", {540, 960}, {1080, 1920}, 0.5f, CanvasScaleMode::ConstantPixelSize, 2.0f},
        ScaleCase{"expanding, a tall phone keeps the reference width", {1080, 2400}, {1080, 1920}, 0.5f, CanvasScaleMode::Expand, 1.0f},
        ScaleCase{"expanding, a tablet keeps the reference height", {768, 1024}, {1080, 1920}, 0.5f, CanvasScaleMode::Expand, 1024.0f / 1920.0f},
        ScaleCase{"expanding, a landscape window fits the reference's height", {1920, 1080}, {1080, 1920}, 0.5f, CanvasScaleMode::Expand, 0.5625f},
        ScaleCase{"a broken reference falls back to 1", {540, 960}, {0, 0}, 0.5f, CanvasScaleMode::ScaleWithScreenSize, 1.0f}));

// The plan lists the lower anchor, upper anchor, pivot, position and size, the last two in canvas
// units. The expected rectangle is in pixels with y growing upwards from the bottom of the window.
struct AnchorCase {
    const char* why;
    Vec2Int window;
    RectPlan plan;
    UiRect expected;  // screen pixels
};

void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.why; }

class AnchorTest : public UiScene, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, ScreenRectFromAnchorsAndPivot) {
    const AnchorCase& c = GetParam();
    events.SetScreenSize(c.window);
    SceneObject& canvas = AddCanvas();
    const RectTransform& rt = *AddRect(canvas, "Element", c.plan).GetComponent<RectTransform>();
    EXPECT_TRUE(RectNear(rt.ScreenRect(), c.expected)) << c.why;
}

// An edge is the anchor point in the window plus the plan's units times the canvas scale. In the
// 720 x 1280 window the scale is 2/3, so the right edge is 720 - 20 * 2/3 = 706.67 and the left
// one 100 * 2/3 further in, at 640. With stretched anchors the size is added to the anchored span,
// so -40 units at half scale take 10 pixels off each side. In the last row the pivot is the
// top-left corner: (540 + 10, 960 - 10) is the point the element hangs from.
INSTANTIATE_TEST_SUITE_P(
    Windows, AnchorTest,
    ::testing::Values(
        AnchorCase{"centred, at the reference size", {1080, 1920},
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {{440, 910}, {640, 1010}}},
        AnchorCase{"centred, in a half-size window", {540, 960},
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {{220, 455}, {320, 505}}},
        AnchorCase{"pinned to the bottom-left corner by its own corner", {540, 960},
                   {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50}}, {{10, 15}, {60, 40}}},
        AnchorCase{"pinned to the top-right corner, offset inwards", {720, 1280},
                   {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}}, {{640, 1226.6667f}, {706.6667f, 1260}}},
        AnchorCase{"stretched over the canvas with margins", {540, 960},
                   {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}}, {{10, 15}, {530, 945}}},
        AnchorCase{"a top bar stretched across a landscape window", {1920, 1080},
                   {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 100}}, {{0, 970}, {1920, 1070}}},
        AnchorCase{"the pivot is the point the position places", {1080, 1920},
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {10, -10}, {200, 100}}, {{550, 850}, {750, 950}}}));

// A portrait layout in a landscape window keeps its portrait column centred,
// scaled by the height, so it looks as it does on a phone.
TEST_F(UiScene, ALandscapeWindowKeepsAPortraitColumnScaledByHeight) {
    // The column is as wide as the height times 1080/1920, centred: for 1280 x 720 that is 405
    // pixels, starting at (1280 - 405) / 2 = 437.5.
    struct Row {
        Vec2Int window;
        UiRect column;
    } rows[] = {
        {{1280, 720}, {{437.5f, 0}, {842.5f, 720}}},
        {{1920, 1080}, {{656.25f, 0}, {1263.75f, 1080}}},
        {{540, 960}, {{0, 0}, {540, 960}}},   // portrait: the whole window
    };
    // Every turn adds a canvas and leaves the earlier ones in the scene. That does no harm here,
    // as each check reads only the canvas made in its own turn.
    for (const Row& r : rows) {
        events.SetScreenSize(r.window);
        Canvas& canvas = *AddCanvas().GetComponent<Canvas>();
        // Width over height, here 0.5625. The 540 x 960 window has just this shape, so nothing is
        // cut from its sides.
        canvas.maxAspect = 1080.0f / 1920.0f;
        EXPECT_TRUE(RectNear(canvas.RootPlacement().ScreenRect(), r.column, 0.05f)) << r.window.x;
        // A title pinned to the top centre sits at the column's top centre.
        const RectPlan top{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1000, 140}};
        // The title is 1000 of the 1080 units wide, so it fits only if the scale comes from the
        // column. At 1280 x 720 that is 0.375 and 375 pixels; a scale mixed from the whole window
        // would be about 0.667 and the title would stick out of the 405-pixel column.
        const UiRect title = AddRect(canvas.Owner(), "Title", top).GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR((title.min.x + title.max.x) * 0.5f, (r.column.min.x + r.column.max.x) * 0.5f, 0.05f);
        EXPECT_LE(title.max.x - title.min.x, r.column.max.x - r.column.min.x + 0.05f) << "inside the column";
    }
}

// A panel parked just left of the column (as a sliding panel waits) must not
// show in the letterbox beside it, nor take clicks there.
TEST_F(UiScene, NothingOutsideTheColumnShowsOrTakesThePointer) {
    // The scale is 720 / 1920 = 0.375, so the parked button's -400 to -100 units cover pixels
    // 287.5 to 400, wholly left of the column's edge at 437.5.
    events.SetScreenSize({1280, 720});
    SceneObject& canvas = AddCanvas();
    canvas.GetComponent<Canvas>()->maxAspect = 1080.0f / 1920.0f;
    AddButton(canvas, "Parked", test::At({-400, 800}, {300, 300}));
    AddButton(canvas, "Inside", test::At({100, 800}, {300, 300}));
    float leftmost = 1e9f;
    // A quad may still reach past the edge as long as its clip rectangle cuts it off, so the left
    // edge that shows is the larger of the two.
    for (const ScreenQuad& q : DrawQuads()) leftmost = std::min(leftmost, std::max(q.min.x, q.clipMin.x));
    EXPECT_GE(leftmost, 437.5f - 0.05f) << "drawn in the letterbox";
    const float unit = 720.0f / 1920.0f;
    Tap({437.5f - 200 * unit, 950 * unit});  // on the parked panel, left of the column
    Tap({437.5f + 250 * unit, 950 * unit});  // on the one inside
    // The second tap has to arrive for this to mean anything: it shows that taps do reach buttons
    // in the column, so the silence of the first is due to where it landed.
    EXPECT_EQ(clicks, std::vector<std::string>{"Inside"});
}

TEST_F(UiScene, ChildrenLayOutInsideTheirParent) {
    events.SetScreenSize({540, 960});
    SceneObject& canvas = AddCanvas();
    // In canvas units the panel is (100, 200)-(500, 500). Its lower half is 400 x 150, which the
    // child's negative size trims to (110, 210)-(490, 340); the window's half scale then gives the
    // pixels expected below.
    SceneObject& panel = AddRect(canvas, "Panel", test::At({100, 200}, {400, 300}));
    // Bottom half of the panel, 10 units in from each side.
    const RectPlan lower{{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, -20}};
    const RectTransform& child = *AddRect(panel, "Lower", lower).GetComponent<RectTransform>();
    EXPECT_TRUE(RectNear(child.ScreenRect(), {{55, 105}, {245, 170}}));
    // Size is in canvas units, so the half-size window does not change it. It is wrapped in a
    // rectangle at the origin just to reuse RectNear.
    EXPECT_TRUE(RectNear({{0, 0}, child.Size()}, {{0, 0}, {380, 130}}));
}

TEST_F(UiScene, AnObjectWithoutRectTakesItsParentsRectangle) {
    SceneObject& canvas = AddCanvas();
    SceneObject& panel = AddRect(canvas, "Panel", test::At({100, 200}, {400, 300}));
    // The group gets no RectTransform on purpose. The stretched child below must see through it to
    // the panel, so objects that only group others can be put anywhere in a canvas.
    SceneObject& group = engine.CreateObject("Group", &panel);
    const RectPlan fill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    EXPECT_TRUE(RectNear(AddRect(group, "Fill", fill).GetComponent<RectTransform>()->ScreenRect(),
                         {{100, 200}, {500, 500}}));
}

TEST_F(UiScene, ScaleShrinksAnElementAndItsChildrenAboutThePivot) {
    SceneObject& canvas = AddCanvas();
    SceneObject& panel = AddRect(canvas, "Panel", test::At({100, 100}, {400, 200}));
    // Moving the pivot to the centre and the position to (300, 200) leaves the panel where it was,
    // at (100, 100)-(500, 300), but makes its centre the fixed point. Half of 400 x 200 about that
    // centre is (200, 150)-(400, 250); about the old corner it would have been (100, 100)-(300,
    // 200).
    panel.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    panel.GetComponent<RectTransform>()->anchoredPosition = {300, 200};  // centre
    panel.SetLocalScale({0.5f, 0.5f, 1});
    const RectPlan fill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    const RectTransform& inner = *AddRect(panel, "Inner", fill).GetComponent<RectTransform>();
    EXPECT_TRUE(RectNear(inner.ScreenRect(), {{200, 150}, {400, 250}}));
}

TEST_F(UiScene, WithoutACanvasNothingIsPlacedOrDrawn) {
    SceneObject& loose = engine.CreateObject("Loose");
    loose.AddComponent<RectTransform>();
    loose.AddComponent<Image>();
    // Placement is an empty optional without a canvas above the object, so code must test it
    // before use. ScreenRect reports the same state as an empty rectangle.
    EXPECT_FALSE(loose.GetComponent<RectTransform>()->Placement().has_value());
    EXPECT_TRUE(loose.GetComponent<RectTransform>()->ScreenRect().Empty());
    EXPECT_TRUE(DrawQuads().empty());
}

TEST_F(UiScene, ResizeEventsRescaleTheCanvas) {
    SceneObject& canvas = AddCanvas();
    const RectTransform& rt = *AddRect(canvas, "Box", test::At({100, 100}, {200, 200})).GetComponent<RectTransform>();
    // The size arrives as an input event here, not through SetScreenSize. No frame runs before the
    // rectangle is read, so the new scale of 0.5 must already count.
    events.Feed(InputEvent::Resize({540, 960}));
    EXPECT_TRUE(RectNear(rt.ScreenRect(), {{50, 50}, {150, 150}}));
}

TEST_F(UiScene, VerticalLayoutStacksChildrenFromTheTop) {
    SceneObject& canvas = AddCanvas();
    // Hung from the top edge with no height of its own: the layout gives the list its height, and
    // the pivot at the top makes it grow downwards.
    SceneObject& list = AddRect(canvas, "List", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto& layout = list.AddComponent<VerticalLayout>();
    layout.spacing = 10;
    layout.paddingTop = 20;
    layout.paddingBottom = 5;
    layout.paddingLeft = layout.paddingRight = 40;
    // Heights 100, 150 and 200. Position and width are left at zero, since the layout sets them
    // from the list's width less the paddings.
    for (int i = 0; i < 3; ++i) AddRect(list, "Entry" + std::to_string(i), {{}, {}, {}, {}, {0, 100.0f + i * 50}});
    list.Child(1).SetActive(false);  // inactive entries take no room
    Frame();                         // the frame's layout pass arranges the list
    // The hidden entry drops its spacing along with its height, so there is one gap of 10, not
    // two, and the total is 335.
    EXPECT_FLOAT_EQ(layout.ContentHeight(), 20 + 100 + 10 + 200 + 5);
    EXPECT_TRUE(RectNear(list.GetComponent<RectTransform>()->ScreenRect(), {{0, 1920 - 335}, {1080, 1920}}));
    // From the top: 20 of padding puts the first entry at 1900 down to 1800, the gap puts the next
    // at 1790 down to 1590, and the bottom padding ends the list at 1585.
    EXPECT_TRUE(RectNear(list.Child(0).GetComponent<RectTransform>()->ScreenRect(), {{40, 1800}, {1040, 1900}}));
    EXPECT_TRUE(RectNear(list.Child(2).GetComponent<RectTransform>()->ScreenRect(), {{40, 1590}, {1040, 1790}}));
}

// Adds an entry to its list from game code, during a frame.
class AddsAnEntry : public Component {
public:
    static constexpr const char* kTypeName = "AddsAnEntry";
    static void DescribeFields(ComponentTypeBuilder<AddsAnEntry>&) {}
    void OnFrame() override {
        // OnFrame runs again in later frames, so without this flag every frame would add another
        // entry. The test also reads it to know that the component ran.
        if (added) return;
        added = true;
        SceneObject& e = Engine::Get().CreateObject("Added", list);
        e.AddComponent<RectTransform>().sizeDelta = {0, 100};
    }
    // Not owned, and used without a check, so it must be set before the first frame runs.
    SceneObject* list = nullptr;
    bool added = false;
};

// No frame of these draws: input and code that reads a rectangle see the
// layout all the same, as a headless run does.
TEST_F(UiScene, ListsAreLaidOutEveryFrameWithoutADraw) {
    SceneObject& canvas = AddCanvas();
    SceneObject& list = AddRect(canvas, "List", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    list.AddComponent<VerticalLayout>();
    // A list inside the list, fitting its own height: the outer one must
    // stack it at the height it has after this frame's pass, not the last.
    SceneObject& inner = AddRect(list, "Inner", {{}, {}, {}, {}, {0, 0}});
    // The inner list starts with height 0 and grows to 200 for its two buttons. Were it stacked at
    // the old height, "Below" would lie at 1820 to 1920 and the tap at 1670 would miss it; with
    // the new one it lies at 1620 to 1720.
    inner.AddComponent<VerticalLayout>();
    for (int i = 0; i < 2; ++i) AddButton(inner, "Inner" + std::to_string(i), {{}, {}, {}, {}, {0, 100}});
    AddButton(list, "Below", {{}, {}, {}, {}, {0, 100}});

    // Built before the first frame: the first input already hits the laid-out list.
    Tap({540, 1920 - 250});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Below"}));
    EXPECT_TRUE(RectNear(list.Child(1).GetComponent<RectTransform>()->ScreenRect(), {{0, 1620}, {1080, 1720}}));

    // An entry game code adds during a frame has its place by the frame's end.
    RegisterComponent<AddsAnEntry>();
    auto& adder = canvas.AddComponent<AddsAnEntry>();
    adder.list = &list;
    Frame();
    // Fatal, because the next line asks for a third child that exists only if the component has
    // run.
    ASSERT_TRUE(adder.added);
    // The new entry goes last, so its top is the bottom of "Below" at 1620.
    EXPECT_TRUE(RectNear(list.Child(2).GetComponent<RectTransform>()->ScreenRect(), {{0, 1520}, {1080, 1620}}));
}

}  // namespace
}  // namespace engine
