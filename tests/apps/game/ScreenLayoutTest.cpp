// Every screen a player meets, at every window shape the game is played in,
// checked from the laid-out rectangles: nothing a player reads or touches
// overlaps anything else, leaves the window or its play column, or runs out
// of its own box, and every touch target is at least 120 x 120 canvas units.
// The real game runs headless through its own launch (loading screen, consent
// form, app-open advert) and each screen is opened as the game opens it.
//
// With VC_LAYOUT_SHOTS=DIR the same tour runs in an offscreen window and
// writes a picture of every screen to DIR/<size>/<screen>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "apps/game/AutoplayBot.h"
#include "apps/game/GameApp.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/ServiceDialog.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/cannon/Cannon.h"
#include "game/core/AdManager.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/ui/Joystick.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

fs::path RealAssets() {
    const char* env = std::getenv("VC_ASSETS_DIR");
    return env ? fs::path(env) : fs::path(VC_SOURCE_ASSETS);
}

struct WindowShape {
    const char* name;
    Vec2Int size;
};

void PrintTo(const WindowShape& s, std::ostream* os) { *os << s.name; }

// What the check sees of one label or button.
struct Item {
    const SceneObject* object = nullptr;
    UiRect laid;     // window pixels, as laid out
    UiRect rect;     // inside the scroll views it is in
    UiRect shown;    // the part inside every clip
    UiRect column;   // its canvas's rectangle
    float scale = 1;  // pixels per canvas unit
    int order = 0;    // draw order
    bool button = false;
    const Text* text = nullptr;
};

// A plain filled shape (no sprite with holes in it): what lies wholly under
// it shows through only as much as it lets through.
struct Cover {
    const SceneObject* object;
    UiRect rect;
    int order;
    float alpha;
};

bool IsBelow(const SceneObject* o, const SceneObject* ancestor) {
    for (const SceneObject* p = o; p; p = p->Parent())
        if (p == ancestor) return true;
    return false;
}

std::string PathOf(const SceneObject* o) {
    std::string path = o->Name();
    for (const SceneObject* p = o->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)}, {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}
bool Empty(const UiRect& r, float slack = 0) { return r.max.x - r.min.x <= slack || r.max.y - r.min.y <= slack; }
bool Inside(const UiRect& inner, const UiRect& outer, float slack = 1) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack && inner.max.x <= outer.max.x + slack &&
           inner.max.y <= outer.max.y + slack;
}
// Canvas units from the column's corner.
std::string Describe(const UiRect& r, const UiRect& column, float scale) {
    std::ostringstream s;
    const Vec2 o = column.min;
    s << "(" << std::lround((r.min.x - o.x) / scale) << ", " << std::lround((r.min.y - o.y) / scale) << ")-("
      << std::lround((r.max.x - o.x) / scale) << ", " << std::lround((r.max.y - o.y) / scale) << ")";
    return s.str();
}

class ScreenLayoutTest : public ::testing::TestWithParam<WindowShape> {
protected:
    ScreenLayoutTest() {
        std::random_device rd;
        root = fs::temp_directory_path() / ("vc-layout-" + std::to_string(rd()));
        fs::create_directories(root / "data");
        Resources::SetRoot(RealAssets());
        if (const char* dir = std::getenv("VC_LAYOUT_SHOTS")) {
            shots = fs::path(dir) / GetParam().name;
            fs::create_directories(shots);
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
        }
    }
    ~ScreenLayoutTest() override {
        app.reset();
        Services::Reset();
        Resources::SetRoot({});
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A first launch: the loading screen, the consent form, adverts that
    // load at once and may be closed at once.
    bool Launch(Vec2Int size, const std::string& record = "") {
        if (!record.empty()) std::ofstream(root / "data" / PreferenceStore::FileName) << record;
        CommandLine o;
        o.headless = shots.empty();
        o.width = size.x;
        o.height = size.y;
        o.seed = 3;
        o.dataDir = (root / "data").string();
        o.loadingSeconds = 0.5f;
        o.frames = 1000000;  // fixed frames of 1/60 s in a window too
        o.printStageLines = false;
        for (const char* s : {"consent.required=true", "ads.fill=1", "ads.latency_ms=0", "ads.countdown_s=0",
                              "ads.reward_s=0", "consent.latency_ms=0", "review.latency_ms=0"})
            o.serviceSettings.push_back(s);
        app = std::make_unique<GameApp>(o);
        return app->Start();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    // Frames until `ready` holds; false after `limit` frames.
    // No screen between two others: the loading screen not fading in or out.
    static bool Settled() {
        SceneObject* loading = Open("LoadingUI");
        const CanvasGroup* g = loading ? loading->GetComponent<CanvasGroup>() : nullptr;
        return !g || g->alpha <= 0.0f || g->alpha >= 1.0f;
    }
    bool Until(const std::function<bool()>& ready, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            if (ready()) return true;
            app->Frame();
        }
        return ready();
    }
    static SceneObject* Open(const char* name) {
        SceneObject* o = Engine::Get().Find(name);
        return o && o->ActiveInHierarchy() && !o->IsDestroyPending() ? o : nullptr;
    }
    static void Click(const char* path) {
        SceneObject* o = Engine::Get().Find(path);
        ASSERT_NE(o, nullptr) << path;
        Button* b = o->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        b->Click();
    }
    static void Choose(const char* dialog, int choice) {
        SceneObject* o = Open(dialog);
        ASSERT_NE(o, nullptr) << dialog;
        o->GetComponent<ServiceDialog>()->Choose(choice);
    }
    static void CloseAdvert() {
        SceneObject* o = Open("HouseAdvert");
        ASSERT_NE(o, nullptr);
        Button* close = o->GetComponent<HouseAdvert>()->CloseButton();
        ASSERT_NE(close, nullptr) << "the advert may be closed";
        close->Click();
    }

    // Every visible label and button of every canvas, and the named `pieces`
    // (a loading bar, a row of icons), in draw order.
    void Collect(std::vector<Item>& items, std::vector<Cover>& covers, const std::vector<const char*>& pieces) const {
        int order = 0;
        for (Canvas* canvas : Canvas::DrawOrder()) {
            const UiPlacement rootPlacement = canvas->RootPlacement();
            const UiRect column = rootPlacement.ScreenRect();
            const UiRect unbounded{{-1e9f, -1e9f}, {1e9f, 1e9f}};
            Walk(canvas->Owner(), rootPlacement, true, column, unbounded, 1.0f, pieces, order, items, covers);
        }
    }
    static void Walk(const SceneObject& o, const UiPlacement& parent, bool isRoot, const UiRect& column, UiRect clip,
                     float alpha, const std::vector<const char*>& pieces, int& order, std::vector<Item>& items,
                     std::vector<Cover>& covers) {
        if (!o.ActiveInHierarchy() || o.IsDestroyPending()) return;
        const UiPlacement p = isRoot ? parent : RectTransform::PlaceChild(parent, o);
        const UiRect rect = p.turn.Bounds(p.ScreenRect());
        if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->Enabled()) alpha *= g->alpha;
        if (alpha < 0.05f) return;  // faded out: not seen, not touched
        const float scale = std::min(p.scale.x, p.scale.y);
        const UiRect shown = Intersect(Intersect(rect, clip), column);
        const int at = order++;
        const Button* b = o.GetComponent<Button>();
        const Text* t = o.GetComponent<Text>();
        const bool isButton = b && b->Enabled();
        const bool isLabel = t && t->Enabled() && !t->text.empty() && t->color.a * alpha > 0.05f;
        const bool isPiece = std::any_of(pieces.begin(), pieces.end(), [&](const char* path) { return PathOf(&o) == path; });
        if ((isButton || isLabel || isPiece) && !Empty(shown))
            items.push_back({&o, rect, Intersect(rect, clip), shown, column, scale, at, isButton, isLabel ? t : nullptr});
        if (const Image* image = o.GetComponent<Image>();
            image && image->Enabled() && !image->sprite && image->color.a * alpha >= 0.05f)
            covers.push_back({&o, shown, at, image->color.a * alpha});
        if (const ScrollRect* s = o.GetComponent<ScrollRect>(); s && s->Enabled()) clip = Intersect(clip, rect);
        for (int i = 0; i < o.ChildCount(); ++i)
            Walk(o.Child(i), p, false, column, clip, alpha, pieces, order, items, covers);
    }

    // The checks on the screen as it stands; `shown` must all be in sight.
    void Check(const std::string& screen, const std::vector<const char*>& shown) {
        if (!shots.empty()) {
            EXPECT_TRUE(app->SaveScreenshot((shots / (screen + ".png")).string())) << screen;
        }
        ++screensChecked;
        std::vector<Item> all;
        std::vector<Cover> covers;
        Collect(all, covers, shown);
        // Out of sight: under shapes drawn later (not its own) that let less
        // than a tenth of it through; a dimming backdrop alone does not hide it.
        std::vector<Item> items;
        for (const Item& i : all) {
            float through = 1;
            for (const Cover& c : covers)
                if (c.order > i.order && !IsBelow(c.object, i.object) && Inside(i.shown, c.rect, 0.5f)) through *= 1 - c.alpha;
            if (through < 0.1f) continue;
            // A part hidden under an opaque shape across its whole width or
            // height is not seen either (a button half under a dialog).
            Item seen = i;
            for (const Cover& c : covers) {
                if (c.order <= i.order || IsBelow(c.object, i.object) || c.alpha < 0.9f) continue;
                UiRect& r = seen.shown;
                if (c.rect.min.x <= r.min.x && c.rect.max.x >= r.max.x) {
                    if (c.rect.min.y <= r.min.y && c.rect.max.y > r.min.y) r.min.y = std::min(c.rect.max.y, r.max.y);
                    if (c.rect.max.y >= r.max.y && c.rect.min.y < r.max.y) r.max.y = std::max(c.rect.min.y, r.min.y);
                }
                if (c.rect.min.y <= r.min.y && c.rect.max.y >= r.max.y) {
                    if (c.rect.min.x <= r.min.x && c.rect.max.x > r.min.x) r.min.x = std::min(c.rect.max.x, r.max.x);
                    if (c.rect.max.x >= r.max.x && c.rect.min.x < r.max.x) r.max.x = std::max(c.rect.min.x, r.min.x);
                }
            }
            items.push_back(seen);
        }
        const std::string where = std::string(GetParam().name) + ", " + screen + ": ";
        EXPECT_FALSE(items.empty()) << where << "nothing on screen";
        for (const char* path : shown)
            EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const Item& i) { return PathOf(i.object) == path; }))
                << where << path << " is not in sight";
        for (const Item& i : items) {
            const std::string name = PathOf(i.object);
            EXPECT_TRUE(Inside(i.rect, i.column))
                << where << name << " " << Describe(i.rect, i.column, i.scale) << " leaves the window or its column "
                << Describe(i.column, i.column, i.scale);
            if (i.button) {
                const float w = (i.laid.max.x - i.laid.min.x) / i.scale, h = (i.laid.max.y - i.laid.min.y) / i.scale;
                EXPECT_TRUE(w >= 119.5f && h >= 119.5f) << where << name << " is a touch target of " << w << " x " << h;
            }
            if (i.text) {
                const UiRect box = i.laid;
                const int px = i.text->DrawnPixelSize(i.scale, box);
                const TextLayoutResult layout = i.text->Layout(px, box.max.x - box.min.x);
                EXPECT_LE(layout.width, box.max.x - box.min.x + 1) << where << "\"" << i.text->text << "\" runs out of " << name;
                EXPECT_LE(layout.Height(), (box.max.y - box.min.y) * 1.35f + 1)
                    << where << "\"" << i.text->text << "\" (" << layout.lines.size() << " lines) runs out of " << name;
                const auto font = i.text->EffectiveFont();
                EXPECT_TRUE(font && font->ResourcePath() == "Fonts/DejaVuSans-Bold")
                    << where << "\"" << i.text->text << "\" on " << name << " is not in the bold type";
                const float contrast = Contrast(*i.text);
                EXPECT_GE(contrast, 4.5f) << where << "\"" << i.text->text << "\" on " << name << " reads at " << contrast << ":1";
            }
        }
        // Two things a player reads or touches never share pixels; a label on
        // its own button is part of it (two labels on one button are not).
        for (size_t a = 0; a < items.size(); ++a)
            for (size_t b = a + 1; b < items.size(); ++b) {
                const Item& x = items[a];
                const Item& y = items[b];
                if (IsBelow(x.object, y.object) || IsBelow(y.object, x.object)) continue;
                if (Empty(Intersect(x.shown, y.shown), 1.0f)) continue;
                ADD_FAILURE() << where << PathOf(x.object) << " " << Describe(x.shown, x.column, x.scale) << " overlaps "
                              << PathOf(y.object) << " " << Describe(y.shown, y.column, y.scale);
            }
    }
    // Relative luminance and contrast ratio of two colours.
    static float Luminance(Color c) {
        const auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    }
    static float Ratio(Color a, Color b) {
        const float x = Luminance(a), y = Luminance(b);
        return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
    }
    static Color Over(Color top, Color under) {
        const float a = std::clamp(top.a, 0.0f, 1.0f);
        return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
    }
    // What a label reads at: against the filled shape it sits on, or, with a
    // dark outline of its own (the game's type on the sky), against that.
    static float Contrast(const Text& t) {
        const Image* under = nullptr;
        for (const SceneObject* p = &t.Owner(); p && !under; p = p->Parent())
            if (const Image* image = p->GetComponent<Image>(); image && image->Enabled() && image->color.a >= 0.85f) under = image;
        float best = 0;
        if (t.outlineWidth >= 3 && t.outlineColor.a >= 0.75f) {
            const Color outline = Over(t.outlineColor, Color(0.5f, 0.5f, 0.5f, 1));
            best = Ratio(Over(t.color, outline), outline);
        }
        if (under) {
            const Color back = Over(under->color, Color(0.1f, 0.1f, 0.15f, 1));
            best = std::max(best, Ratio(Over(t.color, back), back));
        }
        return best;
    }

    // What every screen of its kind shows.
    static inline const std::vector<const char*> kAdvert = {"HouseAdvert/Card", "HouseAdvert/Card/Title",
                                                                   "HouseAdvert/Card/Play/Label", "HouseAdvert/Close"};
    static inline const std::vector<const char*> kHud = {
        "Canvas/HUD/Stage",     "Canvas/HUD/Money/Value",         "Canvas/HUD/BallsLeft/Count",     "Canvas/ItemButton",
        "Canvas/StartHint",     "Canvas/Settings/SettingsButton", "Canvas/StageSelect/StageButton", "HouseBanner/Strip"};

    // The whole tour: a first launch, then every screen of the game.
    void Tour() {
        // A player well into the game: two-digit stages, the list scrolled.
        ASSERT_TRUE(Launch(GetParam().size, R"({"Stage": 14, "MaxStage": 20})"));
        ASSERT_TRUE(Until([] { return Open("LoadingUI") != nullptr; }, 30)) << "the loading screen";
        ASSERT_TRUE(Until([] { return Settled(); }, 120));
        Check("loading", {"LoadingUI/Title", "LoadingUI/Hint", "LoadingUI/Cubes", "LoadingUI/Bar"});
        // The consent form and the app-open advert, in the order the launch shows them.
        bool asked = false, advertised = false;
        ASSERT_TRUE(Until([&] {
            if (!Settled()) return false;
            if (!asked && Open("ConsentForm")) {
                Frames(2);
                Check("consent", {"ConsentForm/Panel/Title", "ConsentForm/Panel/Message", "ConsentForm/Panel/Choice0"});
                Choose("ConsentForm", 0);
                asked = true;
            }
            if (!advertised && Open("HouseAdvert")) {
                Frames(2);
                Check("app-open advert", kAdvert);
                CloseAdvert();
                advertised = true;
            }
            return asked && advertised && Open("Canvas/ItemButton") && !Open("LoadingUI");
        })) << "asked " << asked << ", advert " << advertised;
        ASSERT_TRUE(Until([] { return Open("HouseBanner") != nullptr; }, 300)) << "the banner";
        Frames(20);
        Check("hud", kHud);

        // Aiming a rainbow ball: the preview over the target, the hint gone.
        Click("Canvas/ItemButton");
        Frames(30);
        if (auto* aim = Engine::Get().Find("Canvas/Joystick") ? Engine::Get().Find("Canvas/Joystick")->GetComponent<Joystick>() : nullptr) {
            const Vec2Int w = Canvas::ScreenSize();
            const Vec2 from{w.x * 0.5f, w.y * 0.3f}, to{w.x * 0.45f, w.y * 0.32f};
            aim->OnBeginDrag({from, from, {}});
            aim->OnDrag({to, from, to - from});
            Frames(2);
            Check("aiming", {"Canvas/HUD/BallsLeft/Count", "Canvas/ItemButton", "HouseBanner/Strip"});
            aim->OnEndDrag({{w.x * 0.5f, 0}, from, {}});  // down into the ground
            Frames(90);
        }

        Click("Canvas/Settings/SettingsButton");
        Frames(30);
        Check("settings", {"Canvas/Settings/Panel/Sound", "Canvas/Settings/Panel/Vibrate", "Canvas/Settings/Panel/ColorAid",
                           "Canvas/Settings/Panel/ColorAidLabel", "Canvas/Settings/SettingsButton"});
        // A toggle's label reads at the small-hint size, not squeezed under its toggle.
        if (const SceneObject* label = Open("Canvas/Settings/Panel/ColorAidLabel")) {
            const Text* t = label->GetComponent<Text>();
            const auto p = RectTransform::PlacementOf(*label);
            ASSERT_TRUE(t && p);
            const float scale = std::min(p->scale.x, p->scale.y);
            EXPECT_GE(static_cast<float>(t->DrawnPixelSize(scale, p->ScreenRect())) / scale, 36.0f)
                << GetParam().name << ": \"" << t->text << "\" is drawn too small to read";
        }
        if (Open("Canvas/Settings/Panel/Privacy")) {
            Click("Canvas/Settings/Panel/Privacy");
            ASSERT_TRUE(Until([] { return Open("PrivacyOptionsForm") != nullptr; }, 120));
            Frames(2);
            Check("privacy options", {"PrivacyOptionsForm/Panel/Title", "PrivacyOptionsForm/Panel/Choice0"});
            Choose("PrivacyOptionsForm", 0);
            Frames(2);
        }
        Click("Canvas/Settings/SettingsButton");
        Frames(30);

        Click("Canvas/StageSelect/StageButton");
        Frames(10);
        Check("stage list", {"Canvas/StageSelect/StageList/Panel/Title", "Canvas/StageSelect/StageList/Panel/Close",
                             "Canvas/StageSelect/StageList/Panel/View/Content/Stage15"});
        // Its end: the last entry clear of the banner.
        {
            SceneObject* view = Engine::Get().Find("Canvas/StageSelect/StageList/Panel/View");
            ASSERT_NE(view, nullptr);
            view->GetComponent<ScrollRect>()->SetVerticalPosition(0);
            Frames(2);
            const std::string last = "Canvas/StageSelect/StageList/Panel/View/Content/Stage" +
                                     std::to_string(view->Find("Content")->ChildCount());
            Check("stage list end", {last.c_str(), "HouseBanner/Strip"});
        }
        Click("Canvas/StageSelect/StageList/Panel/Close");
        Frames(10);

        for (const auto& [show, name] : {std::pair{&AdManager::ShowInterstitialAd, "interstitial advert"},
                                         std::pair{&AdManager::ShowRewardedAd, "rewarded advert"}}) {
            ASSERT_TRUE(Until([] { return Open("HouseAdvert") == nullptr; }, 60));
            (AdManager::Instance().*show)();
            ASSERT_TRUE(Until([] { return Open("HouseAdvert") != nullptr; }, 120)) << name;
            Frames(2);
            Check(name, kAdvert);
            CloseAdvert();
            Frames(5);
        }

        std::string error;
        ASSERT_TRUE(Services::Settings().Set("net.reachable", "false", error)) << error;
        Frames(10);
        Check("offline alert", {"Canvas/OfflineAlert/Panel/Title", "Canvas/OfflineAlert/Panel/Hint"});
        ASSERT_TRUE(Services::Settings().Set("net.reachable", "true", error)) << error;
        Frames(10);

        SceneObject* prompt = Engine::Get().Find("Canvas/ReviewPanel");
        if (!prompt) {
            for (const auto& r : Engine::Get().Roots())
                if (r->Name() == "Canvas") prompt = r->Find("ReviewPanel");
        }
        ASSERT_NE(prompt, nullptr);
        prompt->SetActive(true);
        Frames(20);
        Check("review prompt", {"Canvas/ReviewPanel/Panel/Title", "Canvas/ReviewPanel/Panel/ReviewAccept",
                                "Canvas/ReviewPanel/Panel/ReviewLater"});
        Click("Canvas/ReviewPanel/Panel/ReviewAccept");
        if (Until([] { return Open("ReviewFlow") != nullptr; }, 120)) {
            Frames(2);
            Check("review dialog", {"ReviewFlow/Panel/Title", "ReviewFlow/Panel/Choice0"});
            Choose("ReviewFlow", 0);
        }
        Frames(10);
        prompt->SetActive(false);

        // A rich player on a good run: the widest numbers a player meets.
        GameManager& game = Managers::Game();
        game.GetMoney(9271125);
        game.GameStart();
        game.GetScore(987650);
        game.Win();
        Frames(200);  // the win screen opens 3 s in
        Check("win", {"Canvas/Win/Title", "Canvas/Win/Reward/Money", "Canvas/Win/Claim", "Canvas/Win/NoThanks", "Canvas/HUD/Money/Value",
                     "HouseBanner/Strip"});
        Click("Canvas/Win/NoThanks");
        Frames(60);

        // Out of balls: the state a player's last miss leaves.
        game.GameStart();
        game.CannonballCount = 0;
        game.NoMoreBall();
        Frames(60);
        Check("defeat", {"Canvas/Defeat/Panel/Title", "Canvas/Defeat/Panel/MoreBallsMoney", "Canvas/Defeat/Panel/MoreBallsAd",
                        "Canvas/Defeat/Panel/Restart", "Canvas/HUD/BallsLeft/Count", "HouseBanner/Strip"});
    }

    fs::path root, shots;
    std::unique_ptr<GameApp> app;
    int screensChecked = 0;
};

TEST_P(ScreenLayoutTest, EveryScreenFitsTheWindowWithNothingOverlapping) {
    Tour();
    EXPECT_GE(screensChecked, 12);
}

// The aim spans the play column at every shape: its edges aim as far as a
// phone's edges, and the autoplay bot's release fires the shot it aimed.
TEST_P(ScreenLayoutTest, TheAimSpansThePlayColumn) {
    if (!shots.empty()) GTEST_SKIP() << "no pictures of this one";
    ASSERT_TRUE(Launch(GetParam().size));
    ASSERT_TRUE(Until([] { return Open("Canvas/Joystick") != nullptr; }));
    const Joystick* aim = Engine::Get().Find("Canvas/Joystick")->GetComponent<Joystick>();
    ASSERT_NE(aim, nullptr);
    const Canvas* canvas = Canvas::RootOf(aim->Owner());
    ASSERT_NE(canvas, nullptr);
    const UiRect column = canvas->RootPlacement().ScreenRect();
    const float midY = (column.min.y + column.max.y) * 0.5f;
    Vec3 left, right;
    ASSERT_TRUE(aim->FireVector({column.min.x, midY}, left));
    ASSERT_TRUE(aim->FireVector({column.max.x, midY}, right));
    EXPECT_NEAR(left.x, -7.5f, 1e-3f);
    EXPECT_NEAR(right.x, 7.5f, 1e-3f);
    // The bot aims at a point ahead and to the side; its release fires that way.
    const Vec3 start{0, 1.9f, 1.1f}, target{2.5f, 4.0f, 9.0f};
    Vec2 pixels;
    Vec3 planned;
    float flight = 0;
    ASSERT_TRUE(AutoplayBot::AimPixels(start, target, {0, -9.81f, 0}, column, pixels, planned, flight));
    Vec3 fired;
    ASSERT_TRUE(aim->FireVector(pixels, fired));
    EXPECT_NEAR(fired.x, planned.x, 1e-2f);
    EXPECT_NEAR(fired.y, planned.y, 1e-2f);
}

// The whole cannon, carriage and wheels too, stands above the banner's
// strip: its lowest drawn point, through the game's own camera, clears the
// column's bottom 160 units, with the barrel's tip low in the column.
TEST_P(ScreenLayoutTest, TheWholeCannonStandsAboveTheBanner) {
    if (!shots.empty()) GTEST_SKIP() << "no pictures of this one";
    ASSERT_TRUE(Launch(GetParam().size));
    ASSERT_TRUE(Until([] { return Open("Canvas/Joystick") != nullptr; }));
    Frames(2);
    const Canvas* canvas = Canvas::RootOf(*Engine::Get().Find("Canvas/Joystick"));
    ASSERT_NE(canvas, nullptr);
    const UiRect column = canvas->RootPlacement().ScreenRect();
    const float scale = std::min((column.max.x - column.min.x) / 1080.0f, (column.max.y - column.min.y) / 1920.0f);
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Vec2Int screen = Canvas::ScreenSize();
    SceneObject* cannon = Open("Cannon");
    ASSERT_NE(cannon, nullptr);
    float lowest = 1e9f;
    int points = 0;
    std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
        if (const MeshRenderer* r = o->GetComponent<MeshRenderer>(); r && r->mesh && o->Name() != "Cannonball")
            for (const Vec3& p : r->mesh->Positions()) {
                lowest = std::min(lowest, camera->WorldToScreenPoint(o->TransformPoint(p), screen.x, screen.y).y);
                ++points;
            }
        for (int i = 0; i < o->ChildCount(); ++i) visit(&o->Child(i));
    };
    visit(cannon);
    ASSERT_GT(points, 100) << "the cannon's model is drawn";
    const float above = (lowest - column.min.y) / scale;
    EXPECT_GE(above, 160.0f + 8.0f) << "the cannon's lowest point, canvas units above the column's bottom";
    // The loaded ball, at the barrel's tip where shots start, is seen near
    // canvas y 420 of a portrait column's 1920, the same part of a taller one.
    const Cannon* gun = cannon->GetComponent<Cannon>();
    ASSERT_NE(gun, nullptr);
    const Vec3 tip = cannon->Position() + gun->barrelOffset;
    const float tipY = camera->WorldToScreenPoint(tip, screen.x, screen.y).y - column.min.y;
    EXPECT_NEAR(tipY / (column.max.y - column.min.y), 420.0f / 1920.0f, 0.015f)
        << "the barrel tip's height, as a part of the column's";
}

// A window resized mid-run (a desktop window dragged, a phone turned): the
// screens lay themselves out again at the new shape.
class ScreenLayoutResizeTest : public ScreenLayoutTest {};

TEST_P(ScreenLayoutResizeTest, AWindowResizedMidRunLaysEveryScreenOutAgain) {
    if (!shots.empty()) GTEST_SKIP() << "resized through the headless platform only";
    ASSERT_TRUE(Launch(GetParam().size));
    ASSERT_NE(app->Headless(), nullptr);
    bool asked = false, advertised = false;
    ASSERT_TRUE(Until([&] {
        if (!Settled()) return false;
        if (Open("ConsentForm")) {
            Choose("ConsentForm", 0);
            asked = true;
        }
        if (Open("HouseAdvert")) {
            CloseAdvert();
            advertised = true;
        }
        return asked && advertised && Open("Canvas/ItemButton") && Open("HouseBanner") && !Open("LoadingUI") &&
               !Open("HouseAdvert");
    }));
    GameManager& game = Managers::Game();
    game.GameStart();
    for (const Vec2Int size : {Vec2Int{1920, 1080}, Vec2Int{1080, 2400}, Vec2Int{2560, 1080}}) {
        app->Headless()->Resize(size);
        Frames(2);
        ASSERT_EQ(Canvas::ScreenSize().x, size.x);
        const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
        Check("hud at " + name, {"Canvas/HUD/Stage", "Canvas/HUD/Money/Value", "Canvas/HUD/BallsLeft/Count",
                                 "Canvas/ItemButton", "HouseBanner/Strip"});
    }
    game.Win();
    Frames(200);
    app->Headless()->Resize({1280, 720});
    Frames(2);
    Check("win at 1280x720", {"Canvas/Win/Title", "Canvas/Win/Claim", "Canvas/Win/NoThanks", "HouseBanner/Strip"});
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutResizeTest, ::testing::Values(WindowShape{"FromPhone540x960", {540, 960}}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutTest,
                         ::testing::Values(WindowShape{"Phone540x960", {540, 960}},
                                           WindowShape{"Phone1080x1920", {1080, 1920}},
                                           WindowShape{"TallPhone1080x2400", {1080, 2400}},
                                           WindowShape{"Tablet768x1024", {768, 1024}},
                                           WindowShape{"Landscape1280x720", {1280, 720}},
                                           WindowShape{"Landscape1920x1080", {1920, 1080}},
                                           WindowShape{"UltraWide2560x1080", {2560, 1080}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
