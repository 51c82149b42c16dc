// Hit testing, clicks and drags as the player's pointer produces them.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

using test::At;
using test::UiScene;

// Writes every drag event it receives, with its positions.
class DragProbe : public Component, public DragHandler {
public:
    static constexpr const char* kTypeName = "DragProbe";
    struct Event {
        std::string what;
        Vec2 position;
        Vec2 pressPosition;
        // Whole event lists are compared at once, which needs equality on both positions as well
        // as the name.
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
    // The three callbacks append to one list, so the order between different kinds of event is
    // kept too.
    void OnBeginDrag(const PointerData& p) override { events.push_back({"begin", p.position, p.pressPosition}); }
    void OnDrag(const PointerData& p) override { events.push_back({"drag", p.position, p.pressPosition}); }
    void OnEndDrag(const PointerData& p) override { events.push_back({"end", p.position, p.pressPosition}); }
};

// googletest finds this operator through the argument's namespace and prints events readably when
// a comparison fails.
std::ostream& operator<<(std::ostream& os, const DragProbe::Event& e) {
    return os << e.what << " (" << e.position.x << ", " << e.position.y << ") from (" << e.pressPosition.x << ", "
              << e.pressPosition.y << ")";
}

class EventsTest : public UiScene {
protected:
    // The aiming area: a full-screen invisible image that takes drags.
    DragProbe& AddDragArea(SceneObject& canvas) {
        // Anchors from (0, 0) to (1, 1) with no extra size stretch the area over the whole canvas.
        Image& image = AddImage(canvas, "DragArea", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        image.color = Color::Clear();
        return image.Owner().AddComponent<DragProbe>();
    }
    // Returns the names clicked since the last call and empties the list, so each expectation sees
    // only its own taps.
    std::vector<std::string> Clicks() {
        auto c = clicks;
        clicks.clear();
        return c;
    }
    using Clicked = std::vector<std::string>;
};

TEST_F(EventsTest, OverlappingSiblingsTheLaterOneIsOnTop) {
    SceneObject& canvas = AddCanvas();
    // Back covers 100 to 400 on both axes and Front 300 to 600, so 350 lies in both and 150 only
    // in Back.
    AddButton(canvas, "Back", At({100, 100}, {300, 300}));
    AddButton(canvas, "Front", At({300, 300}, {300, 300}));
    Tap({350, 350});  // where both are
    EXPECT_EQ(Clicks(), Clicked{"Front"});
    Tap({150, 150});  // only the back one
    EXPECT_EQ(Clicks(), Clicked{"Back"});
}

TEST_F(EventsTest, AChildIsAboveItsParent) {
    SceneObject& canvas = AddCanvas();
    Button& parent = AddButton(canvas, "Parent", At({100, 100}, {400, 400}));
    // The child's position counts from its parent's corner, so on screen it covers 100 to 200:
    // (150, 150) meets both buttons, (400, 400) only the parent.
    AddButton(parent.Owner(), "Child", At({0, 0}, {100, 100}));
    Tap({150, 150});
    EXPECT_EQ(Clicks(), Clicked{"Child"});
    Tap({400, 400});
    EXPECT_EQ(Clicks(), Clicked{"Parent"});
}

TEST_F(EventsTest, HigherSortOrderCanvasIsOnTopWhateverTheHierarchy) {
    // The overlay comes first in the hierarchy on purpose: by order alone it would lie at the
    // bottom, so its win at (50, 50) must come from the sort order. The buttons share a corner and
    // measure 200, 400 and 300, so 250 is past the overlay's and 350 is inside the Hud's only.
    SceneObject& overlay = AddCanvas("Overlay", 5);
    SceneObject& hud = AddCanvas("Hud", 0);
    SceneObject& later = AddCanvas("Later", 0);
    AddButton(overlay, "OverlayButton", At({0, 0}, {200, 200}));
    AddButton(hud, "HudButton", At({0, 0}, {400, 400}));
    AddButton(later, "LaterButton", At({0, 0}, {300, 300}));
    Tap({50, 50});
    EXPECT_EQ(Clicks(), Clicked{"OverlayButton"});
    Tap({250, 250});  // equal sort orders: the later canvas in the hierarchy
    EXPECT_EQ(Clicks(), Clicked{"LaterButton"});
    Tap({350, 350});
    EXPECT_EQ(Clicks(), Clicked{"HudButton"});
}

TEST_F(EventsTest, WhatDoesNotCatchThePointerLetsItThrough) {
    SceneObject& canvas = AddCanvas();
    AddButton(canvas, "Below", At({0, 0}, {500, 500}));
    // Three objects are stacked over the button, each passed over for its own reason:
    // raycastTarget is off, the object is inactive, or its image is disabled. If one of them
    // caught the tap, "Below" would not be clicked.
    Image& decoration = AddImage(canvas, "Decoration", At({0, 0}, {500, 500}));
    decoration.raycastTarget = false;
    Button& hidden = AddButton(canvas, "Hidden", At({0, 0}, {500, 500}));
    hidden.Owner().SetActive(false);
    Button& disabled = AddButton(canvas, "DisabledImage", At({0, 0}, {500, 500}));
    disabled.Owner().GetComponent<Image>()->SetEnabled(false);
    Tap({100, 100});
    EXPECT_EQ(Clicks(), Clicked{"Below"});
}

TEST_F(EventsTest, AnInvisibleImageStillCatchesThePointer) {
    SceneObject& canvas = AddCanvas();
    AddButton(canvas, "Below", At({0, 0}, {500, 500}));
    // The veil has no button on it or above it, so the tap it catches ends there and produces no
    // click at all.
    AddImage(canvas, "Veil", At({0, 0}, {500, 500})).color = Color::Clear();
    Tap({100, 100});
    EXPECT_EQ(Clicks(), Clicked{});
}

TEST_F(EventsTest, ALabelOnAButtonDoesNotStealItsClick) {
    SceneObject& canvas = AddCanvas();
    Button& b = AddButton(canvas, "Claim", At({0, 0}, {400, 200}));
    // As a child of the button the label lies on top of it and covers it fully. It has no click
    // handler, so the click has to pass up to its parent.
    Text& label = AddRect(b.Owner(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).AddComponent<Text>();
    label.text = "Claim";
    label.raycastTarget = true;  // even when the label catches the pointer
    Tap({200, 100});
    EXPECT_EQ(Clicks(), Clicked{"Claim"});
}

// One setting of the group's two flags and the names a tap should click; an empty list means the
// tap is swallowed.
struct GroupCase {
    const char* why;
    bool interactable;
    bool blocksRaycasts;
    std::vector<std::string> clicked;
};

// Lets googletest show the reason for a case instead of the raw bytes of the struct.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.why; }

class CanvasGroupTest : public EventsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupTest, AGroupDecidesForEverythingBelowIt) {
    const GroupCase& c = GetParam();
    SceneObject& canvas = AddCanvas();
    AddButton(canvas, "Below", At({0, 0}, {500, 500}));
    SceneObject& panel = AddRect(canvas, "Panel", At({0, 0}, {500, 500}));
    // The group sits on the panel while the tap lands on the button inside it, so the flags must
    // reach down the tree. blocksRaycasts decides whether the tap stops at the button at all;
    // interactable decides whether the button that caught it answers.
    auto& group = panel.AddComponent<CanvasGroup>();
    group.interactable = c.interactable;
    group.blocksRaycasts = c.blocksRaycasts;
    group.alpha = 0.0f;  // opacity never decides hits
    AddButton(panel, "InGroup", At({100, 100}, {200, 200}));
    Tap({150, 150});
    EXPECT_EQ(Clicks(), c.clicked) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, CanvasGroupTest,
    ::testing::Values(GroupCase{"an ordinary group", true, true, {"InGroup"}},
                      GroupCase{"a non-interactable group still blocks, but its button ignores the tap", false, true, {}},
                      GroupCase{"a group that does not block lets the pointer reach what is below", true, false, {"Below"}},
                      GroupCase{"neither", false, false, {"Below"}}));

TEST_F(EventsTest, AClickNeedsDownAndUpOnTheSameButton) {
    SceneObject& canvas = AddCanvas();
    AddButton(canvas, "A", At({0, 0}, {200, 200}));
    AddButton(canvas, "B", At({300, 0}, {200, 200}));
    // Down on A, which covers x 0 to 200, and up on B, which covers 300 to 500: neither gets a
    // click.
    Press({100, 100});
    Release({400, 100});
    Frame();
    EXPECT_EQ(Clicks(), Clicked{});
    // Sliding off and back before letting go still clicks.
    Press({100, 100});
    MoveTo({400, 100});
    MoveTo({110, 110});
    Release({110, 110});
    Frame();
    EXPECT_EQ(Clicks(), Clicked{"A"});
}

TEST_F(EventsTest, ATapAtAButtonsVeryEdgeClicksThoughThePressShrinksIt) {
    SceneObject& canvas = AddCanvas();
    Button& b = AddButton(canvas, "Edge", At({0, 0}, {200, 200}));
    // Fully pressed, the button is drawn 200 * 0.8 = 160 wide and no longer reaches (199, 199).
    // The release there must still count as being on the button.
    b.pressedScale = 0.8f;
    Press({199, 199});
    Frame();
    EXPECT_TRUE(b.IsPressed());
    Release({199, 199});
    Frame();
    EXPECT_EQ(Clicks(), Clicked{"Edge"});
}

TEST_F(EventsTest, ANonInteractableButtonIgnoresTapsAndShowsItsDisabledTint) {
    SceneObject& canvas = AddCanvas();
    Button& b = AddButton(canvas, "Buy", At({0, 0}, {200, 200}));
    b.interactable = false;
    Tap({100, 100});
    EXPECT_EQ(Clicks(), Clicked{});
    EXPECT_EQ(b.CurrentTint(), b.disabledColor);
    // The same button is switched back on, which shows that the flag takes effect on the next
    // press without rebuilding anything.
    b.interactable = true;
    Press({100, 100});
    Frame();
    EXPECT_TRUE(b.IsPressed());
    EXPECT_EQ(b.CurrentTint(), b.pressedColor);
    Release({100, 100});
    Frame();
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(Clicks(), Clicked{"Buy"});
}

TEST_F(EventsTest, DragEventsArriveInOrderWithScreenPositions) {
    SceneObject& canvas = AddCanvas();
    DragProbe& probe = AddDragArea(canvas);
    // The first move is about 3.6 from the press (3 across, 2 up), under the threshold of 8; the
    // move to (150, 120) is about 54 away and starts the drag.
    events.SetDragThreshold(8);
    Press({100, 100});
    MoveTo({103, 102});  // within the threshold: not a drag yet
    Frame();
    EXPECT_TRUE(probe.events.empty());
    MoveTo({150, 120});
    Frame();
    MoveTo({200, 200});
    MoveTo({260, 300});
    Frame();
    Release({270, 310});
    Frame();
    using E = DragProbe::Event;
    const Vec2 down{100, 100};
    // The move that crosses the threshold gives both a begin and a drag at the same position. Two
    // moves made before one frame stay two drags, and the release adds an end but no last drag.
    // The press position stays the same throughout.
    EXPECT_EQ(probe.events, (std::vector<E>{{"begin", {150, 120}, down},
                                             {"drag", {150, 120}, down},
                                             {"drag", {200, 200}, down},
                                             {"drag", {260, 300}, down},
                                             {"end", {270, 310}, down}}));
    EXPECT_FALSE(events.IsDragging());
}

TEST_F(EventsTest, ATapWithoutMovementIsNoDrag) {
    SceneObject& canvas = AddCanvas();
    DragProbe& probe = AddDragArea(canvas);
    Tap({500, 500});
    EXPECT_TRUE(probe.events.empty());
}

TEST_F(EventsTest, AButtonOverTheDragAreaTakesThePointerForItself) {
    SceneObject& canvas = AddCanvas();
    DragProbe& probe = AddDragArea(canvas);
    // The button is a sibling of the drag area, not its child, so there is no drag handler above
    // it. The 100 unit slide therefore starts no drag, and the release on the button still clicks.
    AddButton(canvas, "Settings", At({0, 1700}, {200, 200}));
    Press({100, 1800});
    MoveTo({100, 1700});
    MoveTo({120, 1810});
    Release({120, 1810});
    Frame();
    EXPECT_TRUE(probe.events.empty());
    EXPECT_EQ(Clicks(), Clicked{"Settings"});
    // Beside the button the drag area gets the drag.
    Press({600, 600});
    MoveTo({600, 700});
    Release({600, 700});
    Frame();
    // One begin, one drag and one end.
    EXPECT_EQ(probe.events.size(), 3u);
}

TEST_F(EventsTest, ADragTakenFromAboveCancelsTheButtonsClick) {
    SceneObject& canvas = AddCanvas();
    DragProbe& probe = AddDragArea(canvas);
    // An entry of a list: a button inside something that takes drags.
    AddButton(probe.Owner(), "Entry", At({100, 100}, {400, 100}));
    // The pointer leaves the button, which covers y 100 to 200, and comes back before the release.
    // Without a drag handler above it that would be a click, so it is the drag that cancels it.
    Press({200, 150});
    MoveTo({200, 250});
    MoveTo({200, 150});
    Release({200, 150});
    Frame();
    EXPECT_EQ(Clicks(), Clicked{});
    // Begin and drag from the first move, a drag from the second, then the end.
    ASSERT_EQ(probe.events.size(), 4u);
    EXPECT_EQ(probe.events.back().what, "end");
}

TEST_F(EventsTest, AHandlerThatDestroysItsButtonEndsTheClickSafely) {
    SceneObject& canvas = AddCanvas();
    Button& b = AddButton(canvas, "Close", At({0, 0}, {200, 200}));
    int second = 0;
    // Destroy takes effect at the end of the frame, so the button is still there when the second
    // handler runs. The counter lives outside the button and can be read after it is gone.
    b.AddClickHandler([&] { b.Owner().Destroy(); });
    b.AddClickHandler([&] { ++second; });
    Tap({100, 100});
    Frame();
    EXPECT_EQ(Clicks(), Clicked{"Close"});
    EXPECT_EQ(second, 1);  // handlers of the same click still run
    Tap({100, 100});       // gone: nothing to click
    EXPECT_EQ(Clicks(), Clicked{});
}

TEST_F(EventsTest, ADragHandlerDeactivatedMidDragHearsNoMore) {
    SceneObject& canvas = AddCanvas();
    DragProbe& probe = AddDragArea(canvas);
    Press({100, 100});
    MoveTo({200, 200});
    Frame();
    // From here the gesture has no receiver: the later move and the release add nothing, not even
    // an end. The pointer state must still be cleared by the release, which the last check reads.
    probe.Owner().SetActive(false);
    MoveTo({300, 300});
    Release({300, 300});
    Frame();
    EXPECT_EQ(probe.events.size(), 2u);  // begin and the first drag only
    EXPECT_FALSE(events.IsPointerDown());
}

}  // namespace
}  // namespace engine
