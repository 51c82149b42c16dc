// Click handlers bound by name, as scene files bind them.
#include <gtest/gtest.h>

#include "engine/assets/TemplateReader.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

// Records which handler ran, in call order. Both methods are registered under a name, which is
// what lets a scene file or AddClickBinding reach them through a string.
class ClickCounter : public Component {
public:
    static constexpr const char* kTypeName = "ClickCounter";
    static void DescribeFields(ComponentTypeBuilder<ClickCounter>& t) {
        t.Method("OnClicked", &ClickCounter::OnClicked).Method("OnOther", &ClickCounter::OnOther);
    }
    void OnClicked() { log.push_back("clicked"); }
    void OnOther() { log.push_back("other"); }
    std::vector<std::string> log;
};

class ButtonBindingTest : public test::UiScene {
protected:
    ButtonBindingTest() { RegisterComponent<ClickCounter>(); }

    // A screen read from the scene file format: a canvas with one button
    // bound to "Win"'s ClickCounter, whose method name is given.
    SceneObject& LoadScreen(const std::string& method) {
        // The raw string is split around method, so the argument lands between the quotes of
        // onClickMethods. The three onClick lists run in parallel: entry 0 of each together makes
        // one binding. "Win" comes after the button that targets it, so the name has to resolve to
        // an object that is read later.
        const std::string text = R"({"name": "Screen", "children": [
          {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"matchWidthOrHeight": 1}}],
           "children": [
            {"name": "Claim", "components": [
              {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                   "anchoredPosition": [100, 100], "sizeDelta": [300, 120]}},
              {"type": "Image", "fields": {"color": [0.2, 0.6, 1, 1], "shape": 1, "cornerRadius": 24}},
              {"type": "Button", "fields": {"onClickTargets": ["Win"], "onClickComponents": ["ClickCounter"],
                                            "onClickMethods": [")" + method + R"("]}}],
             "children": [
              {"name": "Label", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Text", "fields": {"text": "Claim", "font": "Fonts/DejaVuSans-Bold", "fontSize": 48}}]}]}]},
          {"name": "Win", "components": [{"type": "ClickCounter"}]}]})";
        auto screen = TemplateReader("screen.json").Read(text);
        EXPECT_TRUE(screen);
        return screen->Instantiate();
    }
};

TEST_F(ButtonBindingTest, AnAuthoredBindingCallsTheNamedMethod) {
    SceneObject& screen = LoadScreen("OnClicked");
    ClickCounter& counter = *screen.Find("Win")->GetComponent<ClickCounter>();
    Text& label = *screen.Find("Canvas/Claim/Label")->GetComponent<Text>();
    EXPECT_TRUE(label.font) << "the font field loads by resource path";
    // The middle of the button: 100 + 300 / 2 = 250 and 100 + 120 / 2 = 160. The label stretches
    // over the same area, so the tap has to reach the button through it.
    Tap({250, 160});
    EXPECT_EQ(counter.log, std::vector<std::string>{"clicked"});
}

TEST_F(ButtonBindingTest, BindingsRunBeforeCodeHandlersInOrder) {
    SceneObject& screen = LoadScreen("OnClicked");
    Button& button = *screen.Find("Canvas/Claim")->GetComponent<Button>();
    ClickCounter& counter = *screen.Find("Win")->GetComponent<ClickCounter>();
    // The code handler is added before the second binding and is still expected last: the bindings
    // run first, in the order they were added, and code handlers follow.
    button.AddClickHandler([&] { counter.log.push_back("code"); });
    button.AddClickBinding(screen.Find("Win"), "ClickCounter", "OnOther");
    button.Click();
    EXPECT_EQ(counter.log, (std::vector<std::string>{"clicked", "other", "code"}));
}

TEST_F(ButtonBindingTest, ABadBindingIsLoggedAndTheOthersStillRun) {
    // Two bindings fail for different reasons: the authored one names an unknown method, the next
    // an object without the component. Only the third can leave an entry in the counter's log.
    SceneObject& screen = LoadScreen("NoSuchMethod");
    Button& button = *screen.Find("Canvas/Claim")->GetComponent<Button>();
    ClickCounter& counter = *screen.Find("Win")->GetComponent<ClickCounter>();
    button.AddClickBinding(screen.Find("Canvas"), "ClickCounter", "OnClicked");  // no counter there
    button.AddClickBinding(screen.Find("Win"), "ClickCounter", "OnOther");
    // The capture starts after the bindings are made, so the errors it finds come from Click and
    // not from loading or adding.
    LogCapture log;
    button.Click();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ClickCounter has no click handler named \"NoSuchMethod\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "object \"Canvas\" has no ClickCounter"));
    EXPECT_EQ(counter.log, std::vector<std::string>{"other"});
}

TEST_F(ButtonBindingTest, ATargetThatIsGoneIsLoggedNotFollowed) {
    SceneObject& screen = LoadScreen("OnClicked");
    Button& button = *screen.Find("Canvas/Claim")->GetComponent<Button>();
    // The button keeps its binding while the target goes away, so it is Click that has to notice
    // the loss and report it.
    screen.Find("Win")->Destroy();
    Frame();  // removed at the end of the frame
    LogCapture log;
    button.Click();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no target object"));
}

TEST_F(ButtonBindingTest, EveryUiComponentIsKnownByName) {
    // Scene files name components by these strings, so each one must lead to a registered type.
    for (const char* name : {"Canvas", "RectTransform", "Text", "Image", "Button", "CanvasGroup", "ScrollRect",
                             "VerticalLayout"})
        EXPECT_NE(ComponentRegistry::Global().FindByName(name), nullptr) << name;
}

}  // namespace
}  // namespace engine
