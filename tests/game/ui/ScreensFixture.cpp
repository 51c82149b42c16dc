/*
 * Writes a small game scene as JSON, with the HUD, win, defeat and confetti objects placed at the
 * paths the game's components and the tests use. Helper functions assemble the nodes as strings,
 * and the constructor joins them into scenes/Game.json, which must exist before a test starts the
 * game. Afterwards the accessors find objects by path, read labels, press buttons and play a stage
 * to its loss.
 */
#include "ScreensFixture.h"

#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/ui/Roulette.h"
#include "game/ui/WinUI.h"

using namespace engine;

namespace {
// Two components without enclosing brackets, so that more can be appended after a comma before
// Node closes the list.
const char* kText = R"({"type": "RectTransform"}, {"type": "Text"})";

// Builds one scene object. `components` and `children` are comma-separated JSON without their
// brackets, and the children key is left out when there are none. Nothing is escaped, so names
// must not contain quotes or backslashes.
std::string Node(const std::string& name, const std::string& components, const std::string& children = "") {
    std::string s = R"({"name": ")" + name + R"(", "components": [)" + components + "]";
    if (!children.empty()) s += R"(, "children": [)" + children + "]";
    return s + "}";
}
std::string LabelNode(const std::string& name) { return Node(name, kText); }
// A button calling `method` of `component` on `target`, with more components after it.
std::string ButtonNode(const std::string& name, const std::string& target, const std::string& component,
                   const std::string& method, const std::string& extra = "", const std::string& children = "") {
    // The three onClick arrays run in parallel, one entry each: target path, component type,
    // method name. `extra` goes straight after the Button's closing brace, so it has to begin with
    // its own comma.
    return Node(name,
                R"({"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "fields": {"onClickTargets": [")" +
                    target + R"("], "onClickComponents": [")" + component + R"("], "onClickMethods": [")" + method +
                    R"("]}})" + extra,
                children);
}
}  // namespace

ScreensFixture::ScreensFixture() {
    // No advert ever loads: the rescues and claims must pay without one.
    std::string error;
    // Set before any test body runs, so the game never starts with adverts on.
    EXPECT_TRUE(Services::Settings().SetAssignment("ads.enabled=false", error)) << error;
    // Review panel, HUD, then the two screens; the confetti on its own canvas.
    const std::string hud = Node("Review", R"({"type": "RectTransform"})") + ",\n" +
                            Node("Score", std::string(kText) + R"(, {"type": "ScoreUI"})") + ",\n" +
                            Node("Money", R"({"type": "RectTransform"}, {"type": "Money"})",
                                 LabelNode("Value") + "," + Node("Coin", R"({"type": "RectTransform"}, {"type": "Image"})")) +
                            ",\n" + Node("Balls", std::string(kText) + R"(, {"type": "CannonballUI"})") + ",\n" +
                            Node("Stage", std::string(kText) +
                                              R"(, {"type": "StageUI", "fields": {"reviewPanel": "Canvas/Review"}})");
    // Two labels here are called Money: Canvas/Win/Reward/Money and Canvas/Win/Claim/Reward/Money.
    // The noThanks field and the button targets are full paths from the root, so renaming a node
    // means changing them as well.
    const std::string win = R"({"name": "Win", "components": [{"type": "RectTransform"},
        {"type": "Image", "fields": {"color": [0, 0, 0, 0]}},
        {"type": "WinUI", "fields": {"noThanks": "Canvas/Win/NoThanks"}}], "children": [)" +
                            Node("Reward", R"({"type": "RectTransform"})", LabelNode("Money")) + ",\n" +
                            Node("Roulette", R"({"type": "RectTransform"}, {"type": "Roulette"})",
                                 Node("Roulette_Center", R"({"type": "RectTransform"})")) +
                            ",\n" +
                            ButtonNode("Claim", "Canvas/Win", "WinUI", "OnClaimButtonClicked", "",
                                   Node("Reward", R"({"type": "RectTransform"})", LabelNode("Money"))) +
                            ",\n" +
                            ButtonNode("NoThanks", "Canvas/Win", "WinUI", "OnNoThanksButtonClicked") +
                            "]}";
    // Each button targets itself: the component its click calls is added to the same object
    // through `extra`. The two offers of more balls share one component type and differ only in
    // isAd.
    const std::string defeat = R"({"name": "Defeat", "components": [{"type": "RectTransform"}, {"type": "DefeatUI"}],
        "children": [)" +
                               ButtonNode("MoreBallsMoney", "Canvas/Defeat/MoreBallsMoney", "GetMoreBallButton", "OnClicked",
                                      R"(, {"type": "GetMoreBallButton", "fields": {"isAd": false}})") +
                               ",\n" +
                               ButtonNode("MoreBallsAd", "Canvas/Defeat/MoreBallsAd", "GetMoreBallButton", "OnClicked",
                                      R"(, {"type": "GetMoreBallButton", "fields": {"isAd": true}})") +
                               ",\n" +
                               ButtonNode("Restart", "Canvas/Defeat/Restart", "RestartButton", "OnClicked",
                                      R"(, {"type": "RestartButton"})") +
                               "]}";
    // The first canvas takes the three parts in order and is closed by the "]}" after the defeat
    // screen. The particle system neither starts on activation nor loops, so confetti flies only
    // when something plays it.
    assets.Write("scenes/Game.json", R"({"name": "Game", "children": [
      {"name": "EnemyBase", "position": [0, 3, 0], "components": [{"type": "EnemyBase"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                                         hud + ",\n" + win + ",\n" + defeat + R"(]},
      {"name": "ConfettiCanvas", "components": [{"type": "Canvas", "fields": {"sortOrder": 1}}], "children": [
        {"name": "Confetti", "components": [{"type": "RectTransform"},
          {"type": "ParticleSystem", "fields": {"playOnActivate": false, "looping": false}},
          {"type": "CanvasParticles"}, {"type": "AudioSource"}, {"type": "Confetti"}]}]}]})");
}

ScreensFixture::~ScreensFixture() { Services::Reset(); }

// The text before the first slash picks the root and the rest is searched below it; if that root
// lacks the path, another root of the same name is tried.
SceneObject& ScreensFixture::Object(const std::string& path) {
    SceneObject* o = nullptr;
    for (const auto& root : engine.Roots()) {
        const size_t slash = path.find('/');
        if (root->Name() != path.substr(0, slash)) continue;
        o = slash == std::string::npos ? root.get() : root->Find(path.substr(slash + 1));
        if (o) break;
    }
    if (o) return *o;
    ADD_FAILURE() << "no object " << path;
    // The failure is already recorded; a new empty object keeps the returned reference valid, so
    // the test can run on to its next check.
    return engine.CreateObject("(missing)");
}

// A missing Text reads "(no label)", which keeps it apart from a label that is there but empty, as
// the score is at the start.
std::string ScreensFixture::Label(const std::string& path) {
    Text* t = Object(path).GetComponent<Text>();
    return t ? t->text : "(no label)";
}

// Runs one frame after each shot so the game can react to it. The loop ends only because each
// round uses up a ball: a budget of 3 means three misses.
void ScreensFixture::LoseStage() {
    Game().GameStart();
    while (Game().CannonballCount > 0) {
        FireAndMiss();
        StepFrame();
    }
}

WinUI& ScreensFixture::Win() { return *Object("Canvas/Win").GetComponent<WinUI>(); }

Roulette& ScreensFixture::Wheel() { return *Object("Canvas/Win/Roulette").GetComponent<Roulette>(); }

// Presses the button through its own Click, so the wiring in the scene JSON is tested along with
// the method it names. A missing Button ends this helper with a failure, but the calling test
// carries on.
void ScreensFixture::Click(const std::string& path) {
    engine::Button* b = Object(path).GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Click();
}
