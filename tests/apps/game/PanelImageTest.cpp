// Image tests of the settings panel, the stage list and the offline alert:
// the real game in an offscreen window, driven by window events as a
// player's mouse would, checked on the screenshot it writes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "apps/game/GameApp.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/Stores.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"
#include "game/services/InternetConnectionChecker.h"
#include "game/ui/SettingsUI.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 540, kHeight = 960;  // half the reference canvas

// The environment variable wins over the assets path compiled into the test, so the same binary
// can run against another asset folder.
fs::path RealAssets() {
    const char* env = std::getenv("VC_ASSETS_DIR");
    return env ? fs::path(env) : fs::path(VC_SOURCE_ASSETS);
}

// Holds one game on a temporary data folder of its own. A test may replace the record first, then
// calls Launch, drives the game with pushed events and frames, and calls Shot last, since that
// finishes the run.
class PanelImageTest : public ::testing::Test {
protected:
    PanelImageTest() {
        // With overwrite 0, a driver already set in the environment is kept, so the tests can also
        // be run in a visible window.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::random_device rd;
        root = fs::temp_directory_path() / ("vc-screens-" + std::to_string(rd()));
        fs::create_directories(root / "data");
        // Stages count from 0, so MaxStage 5 means six stages have been reached: 0 to 5.
        Record(R"({"Stage": 0, "MaxStage": 5})");
        engine::Resources::SetRoot(RealAssets());
        std::string error;
        engine::Services::Settings().Set("consent.required", "false", error);
        engine::Services::Settings().Set("ads.enabled", "false", error);
    }
    ~PanelImageTest() override {
        // The game goes first, while the services and the resource root it was started with are
        // still in place; the folder goes last. The error code keeps a failed removal from
        // throwing out of the destructor.
        app.reset();
        engine::Services::Reset();
        engine::Resources::SetRoot({});
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Replaces the whole saved record. It has to be called before Launch for the game to start
    // from it.
    void Record(const char* json) const { std::ofstream(root / "data" / engine::PreferenceStore::FileName) << json; }

    // The game in its window, past the loading screen; false when no GL here.
    bool Launch() {
        CommandLine o;
        o.width = kWidth;
        o.height = kHeight;
        o.seed = 5;
        o.dataDir = (root / "data").string();
        o.loadingSeconds = 0;
        o.frames = 100000;  // fixed frames of 1/60 s
        o.screenshot = (root / "shot.png").string();
        app = std::make_unique<GameApp>(o);
        if (!app->Start()) return false;
        // Runs frames until the item button exists, which marks the end of loading, but gives up
        // after 600 frames so a stuck start can't hang the test. The 20 frames after that are a
        // third of a second of game running, and the button is looked up again at the end.
        for (int i = 0; i < 600 && !engine::Engine::Get().Find("Canvas/ItemButton"); ++i) app->Frame();
        Frames(20);
        return engine::Engine::Get().Find("Canvas/ItemButton") != nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    // Window coordinates (top-left origin) of a canvas point (bottom-left origin).
    static SDL_Point At(float canvasX, float canvasY) {
        // Halves the canvas point and flips y. The gear at (104, 1816) becomes (52, 960 - 1 - 908)
        // = (52, 51); the -1 puts canvas y 0 on the last row, 959, instead of one below the
        // window.
        return {static_cast<int>(canvasX * 0.5f), kHeight - 1 - static_cast<int>(canvasY * 0.5f)};
    }
    // Only queues the event; the game sees it when a later frame runs. Motion and button events
    // keep their position in different members of the SDL_Event union, so the type decides which
    // one is filled.
    static void Push(Uint32 type, SDL_Point p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = p.x;
            e.motion.y = p.y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = p.x;
            e.button.y = p.y;
        }
        SDL_PushEvent(&e);
    }
    // Press and release get a frame each, so the game handles them one after the other as with a
    // real click.
    void Click(float canvasX, float canvasY) {
        Push(SDL_MOUSEBUTTONDOWN, At(canvasX, canvasY));
        Frames(1);
        Push(SDL_MOUSEBUTTONUP, At(canvasX, canvasY));
        Frames(1);
    }
    // Negative notches move the stage list towards its end, positive ones back to its start. The
    // pointer position travels in the event itself, so no motion event is needed first.
    void Wheel(float canvasX, float canvasY, int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        const SDL_Point p = At(canvasX, canvasY);
        e.wheel.mouseX = p.x;
        e.wheel.mouseY = p.y;
        SDL_PushEvent(&e);
        Frames(1);
    }
    // Moves in eight equal steps with a frame after each, so the list sees a moving pointer and
    // not one jump. From 1300 to 700 each step is -75: 1225, 1150, and so on to 700.
    void Drag(float x, float fromY, float toY) {
        Push(SDL_MOUSEBUTTONDOWN, At(x, fromY));
        Frames(1);
        for (int i = 1; i <= 8; ++i) {
            Push(SDL_MOUSEMOTION, At(x, fromY + (toY - fromY) * static_cast<float>(i) / 8));
            Frames(1);
        }
        Push(SDL_MOUSEBUTTONUP, At(x, toY));
        Frames(1);
    }
    // The screenshot the game writes as it finishes.
    // With VC_SCREENSHOT_DIR set, a copy is kept there under the test's name.
    std::unique_ptr<engine::Texture> Shot() {
        // Finish writes the file read below, so it has to come first. The app object stays alive,
        // and a test can still read the scene's rectangles afterwards.
        EXPECT_EQ(app->Finish(), 0);
        if (const char* keep = std::getenv("VC_SCREENSHOT_DIR")) {
            // A copy that fails is ignored: the kept picture is for people to look at and must not
            // decide the test.
            std::error_code ec;
            fs::copy_file(root / "shot.png",
                          fs::path(keep) / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"),
                          fs::copy_options::overwrite_existing, ec);
        }
        return engine::Texture::FromPng((root / "shot.png").string());
    }
    // Pixel at a canvas point (the texture's rows are bottom first).
    static engine::Color Pixel(const engine::Texture& t, float canvasX, float canvasY) {
        // Only halved, not flipped as in At, because canvas and texture both count rows from the
        // bottom.
        return t.GetPixel(static_cast<int>(canvasX * 0.5f), static_cast<int>(canvasY * 0.5f));
    }
    // Colour channels run from 0 to 1. The limits are loose ranges, not exact values, so small
    // differences in blending or rendering don't fail a test.
    static bool IsBlue(engine::Color c) { return c.b > 0.85f && c.r < 0.4f && c.g > 0.4f && c.g < 0.7f; }
    static bool IsDark(engine::Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.4f; }
    // Pixels in a canvas rectangle that pass `test`.
    template <typename F>
    static int Count(const engine::Texture& t, float x0, float y0, float x1, float y1, F test) {
        // The upper edges are left out. A canvas box from 88 to 216 covers columns 44 to 107,
        // which is 64 pixels.
        int n = 0;
        for (int y = static_cast<int>(y0 * 0.5f); y < static_cast<int>(y1 * 0.5f); ++y)
            for (int x = static_cast<int>(x0 * 0.5f); x < static_cast<int>(x1 * 0.5f); ++x) n += test(t.GetPixel(x, y)) ? 1 : 0;
        return n;
    }
    // The path must name an existing object with a RectTransform, as nothing is checked here. The
    // result is in window pixels, not canvas units, so it must not be passed to Pixel or Count,
    // which would halve it again.
    static engine::UiRect RectOf(const char* path) {
        return engine::Engine::Get().Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
    }

    fs::path root;
    std::unique_ptr<GameApp> app;
};

TEST_F(PanelImageTest, TheSettingsPanelSlidesOpenAndTheSoundToggleShowsItsOffIcon) {
    if (!Launch()) GTEST_SKIP() << "no OpenGL here";
    Click(104, 1816);  // the gear
    Frames(30);        // the slide takes 0.2 s
    Click(152, 1644);  // the sound toggle
    Frames(2);
    EXPECT_FALSE(Managers::Game().IsSound());
    const auto shot = Shot();
    ASSERT_NE(shot, nullptr);
    // Sampled 54 units left of the toggle's centre, where the ring is, because the icon takes up
    // the middle.
    EXPECT_TRUE(IsBlue(Pixel(*shot, 152 - 54, 1644))) << "the sound toggle's ring";
    EXPECT_TRUE(IsBlue(Pixel(*shot, 152 - 54, 1496))) << "the vibration toggle's ring";
    EXPECT_TRUE(IsDark(Pixel(*shot, 152, 1570))) << "the panel between the toggles";
    EXPECT_TRUE(IsDark(Pixel(*shot, 64, 1400))) << "the panel's left edge is on screen";
    // A box of 128 units a side centred on the toggle at (152, 1644), in which the red pixels are
    // counted. Counting avoids depending on the exact place of the slash.
    const int slash = Count(*shot, 88, 1580, 216, 1708, [](engine::Color c) { return c.r > 0.85f && c.g < 0.5f && c.b < 0.5f; });
    EXPECT_GT(slash, 40) << "the crossed-out speaker";
    // Quitting saved the setting with the record.
    std::ifstream saved(root / "data" / engine::PreferenceStore::FileName);
    const std::string record((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(record.find("\"Sound\": 0"), std::string::npos) << record;
}

TEST_F(PanelImageTest, TheStageListShowsReachedAndLockedStagesAndScrollsToTheLast) {
    if (!Launch()) GTEST_SKIP() << "no OpenGL here";
    Click(240, 1816);  // the stage list button
    Frames(3);
    engine::SceneObject* content = engine::Engine::Get().Find("Canvas/StageSelect/StageList/Panel/View/Content");
    ASSERT_NE(content, nullptr);
    const int stages = static_cast<int>(Managers::Game().GetStageDatabase()->stages.size());
    // The checks below index the seventh entry and need a list long enough to scroll.
    ASSERT_GE(stages, 30) << "the game's catalogue";
    EXPECT_EQ(content->ChildCount(), stages);
    const engine::UiRect view = RectOf("Canvas/StageSelect/StageList/Panel/View");

    // Drawn before scrolling: six reached entries in blue, then locked ones.
    const auto& first = content->Child(0).GetComponent<engine::RectTransform>()->ScreenRect();
    // Index 6 is the first locked stage, as the saved MaxStage of 5 unlocks indices 0 to 5.
    const auto& seventh = content->Child(6).GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GE(first.min.y, view.min.y);
    EXPECT_LE(first.max.y, view.max.y);
    EXPECT_GE(seventh.min.y, view.min.y) << "at least seven entries fit";

    // The wheel takes the list to its end, a drag brings it back a way.
    for (int i = 0; i < stages * 3; ++i) Wheel(540, 960, -3);  // more than the list is long
    Frames(5);
    const engine::UiRect last = content->Child(stages - 1).GetComponent<engine::RectTransform>()->ScreenRect();
    // One pixel of slack on both edges allows for rounding where the scroll comes to rest.
    EXPECT_GE(last.min.y, view.min.y - 1) << "the last entry is in view";
    EXPECT_LE(last.max.y, view.max.y + 1);
    // 600 canvas units down is 300 window pixels. The last entry moves down with the pointer, and
    // the check below asks for more than 100 pixels of that.
    Drag(540, 1300, 700);
    Frames(40);
    const float afterDrag = content->Child(stages - 1).GetComponent<engine::RectTransform>()->ScreenRect().max.y;
    EXPECT_LT(afterDrag, last.max.y - 100) << "dragging down brings earlier entries back";
    // Back to the top for the picture.
    for (int i = 0; i < stages * 3; ++i) Wheel(540, 960, 3);
    Frames(5);

    const auto shot = Shot();
    ASSERT_NE(shot, nullptr);
    // Read again after the scrolling, so that the sample points match where the entries are in the
    // picture.
    const engine::UiRect e1 = content->Child(0).GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::UiRect e7 = content->Child(6).GetComponent<engine::RectTransform>()->ScreenRect();
    const auto mid = [](const engine::UiRect& r) { return engine::Vec2{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2}; };
    // Screen rectangles are window pixels; the screenshot has the same size.
    const engine::UiRect e2 = content->Child(1).GetComponent<engine::RectTransform>()->ScreenRect();
    // Near the right edge at mid height, a spot that shows the entry's background.
    const engine::Color playing = shot->GetPixel(static_cast<int>(e1.max.x - 30), static_cast<int>(mid(e1).y));
    EXPECT_TRUE(playing.g > 0.7f && playing.r < 0.4f && playing.b < 0.6f) << "the stage being played: green";
    EXPECT_TRUE(IsBlue(shot->GetPixel(static_cast<int>(e2.max.x - 30), static_cast<int>(mid(e2).y)))) << "reached: blue";
    // Sampled 120 pixels in from the right edge, clear of the lock icon, which is looked for
    // between 70 and 20 pixels from that edge.
    const engine::Color locked = shot->GetPixel(static_cast<int>(e7.max.x - 120), static_cast<int>(mid(e7).y));
    EXPECT_TRUE(IsDark(locked)) << "locked: dark";
    int lockPixels = 0;
    for (int y = static_cast<int>(e7.min.y); y < static_cast<int>(e7.max.y); ++y)
        for (int x = static_cast<int>(e7.max.x - 70); x < static_cast<int>(e7.max.x - 20); ++x) {
            const engine::Color c = shot->GetPixel(x, y);
            lockPixels += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
        }
    EXPECT_GT(lockPixels, 50) << "the lock icon";
}

TEST_F(PanelImageTest, OfflineTheAlertCoversTheGameAndGameTimeStops) {
    if (!Launch()) GTEST_SKIP() << "no OpenGL here";
    std::string error;
    // Set only after Launch, so the game starts online and loses the connection while it is
    // running.
    engine::Services::Settings().Set("net.reachable", "false", error);
    Frames(2);
    const double gameTime = engine::Engine::Get().GameTime();
    const double unscaled = engine::Engine::Get().UnscaledTime();
    Frames(30);
    EXPECT_DOUBLE_EQ(engine::Engine::Get().GameTime(), gameTime);
    // 30 frames of 1/60 s are 0.5 s of unscaled time; asking for more than 0.4 leaves a margin.
    // Together with the line above, this shows that frames went on while game time stood still.
    EXPECT_GT(engine::Engine::Get().UnscaledTime(), unscaled + 0.4);
    engine::SceneObject* checker = engine::Engine::Get().Find("ConnectionChecker");
    ASSERT_NE(checker, nullptr);
    engine::SceneObject* alert = checker->GetComponent<InternetConnectionChecker>()->connectionAlert.Get();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->ActiveInHierarchy());
    const auto shot = Shot();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(IsDark(Pixel(*shot, 160, 1300))) << "the panel";
    EXPECT_TRUE(IsDark(Pixel(*shot, 40, 1880))) << "the backdrop dims the sky";
    // Counts red pixels in the icon's box, and below that near-white ones in the title's strip, so
    // neither check depends on exact glyph or icon shapes.
    const int icon = Count(*shot, 430, 1100, 650, 1320, [](engine::Color c) { return c.r > 0.85f && c.g < 0.5f && c.b < 0.5f; });
    EXPECT_GT(icon, 40) << "the crossed-out signal";
    const int title = Count(*shot, 200, 980, 880, 1080, [](engine::Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; });
    EXPECT_GT(title, 200) << "the title's letters";
}

TEST_F(PanelImageTest, AcceptingTheReviewPromptAsksTheReviewServiceAndKeepsTheAnswer) {
    // Overwrites the constructor's record before the launch; Stage 2 is the third stage because
    // stages count from 0.
    Record(R"({"Stage": 2, "MaxStage": 2})");  // the third stage offers the prompt
    if (!Launch()) GTEST_SKIP() << "no OpenGL here";
    engine::SceneObject* prompt = engine::Engine::Get().Find("Canvas/ReviewPanel");
    ASSERT_NE(prompt, nullptr) << "the prompt is open";
    Click(540, 580 + 250);  // "Rate now"
    // 40 frames are two thirds of a second at the fixed frame length.
    Frames(40);             // the review service answers after its latency
    // The prompt closes by being switched off, not destroyed, so the pointer found earlier is
    // still used here.
    EXPECT_FALSE(prompt->ActiveSelf());
    // Read from the store in memory. This test takes no screenshot, so Finish is never called and
    // the fixture's destructor ends the game.
    EXPECT_TRUE(engine::Stores::Saves().GetBool("isReview"));
    EXPECT_NE(engine::Engine::Get().Find("ReviewFlow"), nullptr) << "the review flow was launched";
}

}  // namespace
