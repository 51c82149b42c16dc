// The stage list: a clipped vertical list scrolled by dragging.
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayout.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

using test::At;

// A 300-unit-tall view at (100, 500) over ten 100-unit entries.
class ScrollRectTest : public test::UiScene {
protected:
    // Builds canvas, view, content and entries, so each test starts with a list already laid out
    // and scrolled to the top.
    ScrollRectTest() {
        SceneObject& canvas = AddCanvas();
        Image& viewImage = AddImage(canvas, "View", At({100, 500}, {600, 300}));
        viewImage.color = Color(1, 1, 1, 0.2f);
        scroll = &viewImage.Owner().AddComponent<ScrollRect>();
        // Anchored and pivoted at the view's top edge, so a y position of 0 shows the start of the
        // list and a larger one moves the content up.
        content = &AddRect(viewImage.Owner(), "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
        content->AddComponent<VerticalLayout>();
        scroll->content = content->GetComponent<RectTransform>();
        // Without glide the offset equals the pointer's travel, which lets most tests compare
        // exact numbers; the flick test turns it back on.
        scroll->inertia = false;
        for (int i = 0; i < 10; ++i) AddButton(*content, "Entry" + std::to_string(i), {{}, {}, {}, {}, {0, 100}});
        DrawQuads();  // lays the list out
    }
    // How far the list is scrolled, in units: from 0 at the top to 1000 - 300 = 700 at the end.
    float Offset() const { return content->GetComponent<RectTransform>()->anchoredPosition.y; }
    // Presses at the first point, passes through the others and releases at the last. The path
    // must hold at least one point, as the first is read unchecked.
    void DragAlong(std::initializer_list<Vec2> path) {
        auto it = path.begin();
        Press(*it);
        for (++it; it != path.end(); ++it) MoveTo(*it);
        Release(*(path.end() - 1));
        Frame();
    }

    ScrollRect* scroll = nullptr;
    SceneObject* content = nullptr;
};

TEST_F(ScrollRectTest, EntriesOutsideTheViewNeitherDrawNorCatchThePointer) {
    Tap({300, 750});
    EXPECT_EQ(clicks, std::vector<std::string>{"Entry0"});
    clicks.clear();
    Tap({300, 450});  // Entry3 lies here, below the view's bottom edge
    EXPECT_TRUE(clicks.empty());

    const auto& quads = DrawQuads();
    ASSERT_EQ(quads.size(), 1u + 3u) << "the view and the three entries it shows";
    // Starts at 1 because quad 0 is the view itself, drawn before its children.
    for (size_t i = 1; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].clipMin, (Vec2{100, 500}));
        EXPECT_EQ(quads[i].clipMax, (Vec2{700, 800}));
    }
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointerAndCancelsTheTap) {
    // Travel from 550 to 800 scrolls by 250. Entry3 then covers y from 650 to 750, so the tap at
    // 700 hits it.
    DragAlong({{300, 550}, {300, 650}, {300, 800}});
    EXPECT_FLOAT_EQ(Offset(), 250);
    EXPECT_TRUE(clicks.empty()) << "the drag started on Entry2 but was a scroll";
    Tap({300, 700});
    EXPECT_EQ(clicks, std::vector<std::string>{"Entry3"});
}

TEST_F(ScrollRectTest, TheContentStopsAtBothEnds) {
    // A pull of 1250 units, far beyond the 700 available. The drag back below covers 790, again
    // more than the way to the top.
    DragAlong({{300, 550}, {300, 650}, {300, 1800}});
    EXPECT_FLOAT_EQ(Offset(), 700) << "the last entry's bottom at the view's bottom";
    DragAlong({{300, 790}, {300, 700}, {300, 0}});
    EXPECT_FLOAT_EQ(Offset(), 0) << "the first entry's top at the view's top";
}

TEST_F(ScrollRectTest, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
    // Units per notch, so two notches move the list by 200.
    scroll->scrollSensitivity = 100;
    const auto wheel = [&](Vec2 at, float notches) {
        events.Feed(InputEvent::Wheel(at, {0, notches}));
        Frame();
    };
    wheel({300, 650}, -2);  // towards the user: further down the list
    EXPECT_FLOAT_EQ(Offset(), 200);
    wheel({300, 650}, 1);
    EXPECT_FLOAT_EQ(Offset(), 100);
    wheel({300, 650}, -50);
    EXPECT_FLOAT_EQ(Offset(), 700) << "stops at the last entry";
    wheel({300, 650}, 50);
    EXPECT_FLOAT_EQ(Offset(), 0) << "stops at the first entry";
    wheel({300, 200}, -2);
    EXPECT_FLOAT_EQ(Offset(), 0) << "the pointer is outside the list";
}

TEST_F(ScrollRectTest, AFlickGlidesOnAndSlowsDown) {
    scroll->inertia = true;
    Press({300, 550});
    // A frame after each move spreads the drag over time, 30 units per frame, which gives the list
    // a speed to carry on with.
    for (int i = 1; i <= 4; ++i) {
        MoveTo({300, 550.0f + 30.0f * i});
        Frame();
    }
    // Lets go at the last pointer position, so the release adds no travel of its own.
    Release({300, 670});
    Frame();
    const float released = Offset();
    Frame();
    const float speed1 = Offset() - released;
    for (int i = 0; i < 10; ++i) Frame();
    const float before = Offset();
    Frame();
    const float speed2 = Offset() - before;
    EXPECT_GT(speed1, 0);
    EXPECT_LT(speed2, speed1);
    // Long enough for the glide to finish: the velocity must reach zero, not just keep shrinking,
    // and the offset may not pass the end of the list.
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_LE(Offset(), 700.0f);
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0);
}

TEST_F(ScrollRectTest, ShortContentSitsAtTheTop) {
    // Leaves three entries of 100, exactly the view's 300, so there is nothing to scroll.
    for (int i = 3; i < 10; ++i) content->Child(i).SetActive(false);
    content->GetComponent<RectTransform>()->anchoredPosition.y = 40;
    Frame();
    // Lays out the shortened list, so the frame after it can pull the offset of 40 back using the
    // new height.
    DrawQuads();
    Frame();
    EXPECT_FLOAT_EQ(Offset(), 0);
    scroll->SetVerticalPosition(0);
    EXPECT_FLOAT_EQ(Offset(), 0);
}

// The position counts from the bottom: the offset is (1 - position) * 700, so 0 shows the end and
// 0.5 gives 350.
TEST_F(ScrollRectTest, AVerticalPositionShowsThatPartOfTheList) {
    scroll->SetVerticalPosition(0);
    EXPECT_FLOAT_EQ(Offset(), 700);
    scroll->SetVerticalPosition(0.5f);
    EXPECT_FLOAT_EQ(Offset(), 350);
}

}  // namespace
}  // namespace engine
