// The colour aid as a player with a colour vision deficiency meets it: off
// by default, switched by the third settings toggle and kept in the record;
// with it on every voxel face, the loaded ball and the preview carry their
// colour's symbol, and in a screenshot under simulated protanopia,
// deuteranopia and tritanopia every two colours of a target are told apart
// by their symbols. VC_SCREENSHOT_DIR keeps the screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RealScene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/WritePng.h"
#include "engine/services/Services.h"
#include "engine/store/Stores.h"
#include "engine/ui/Button.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "game/core/GameManager.h"
#include "game/data/StageDatabase.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/Voxel.h"
#include "game/ui/Joystick.h"
#include "support/ColorVision.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

// The straight-line distance between the two colours in CIELAB, where equal distances look roughly
// equally different, which RGB does not offer.
float Distance(const Color& a, const Color& b) {
    float la[3], lb[3];
    ColorSymbols::ToLab(a, la);
    ColorSymbols::ToLab(b, lb);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

// Two colours a viewer could mix up: closer than this in CIELAB.
constexpr float kConfusable = 20.0f;

// The voxels are direct children of the target. Without a base or a target the list is empty, so a
// loop over it checks nothing; children without a Voxel are passed over.
std::vector<Voxel*> Voxels(RealScene& scene) {
    std::vector<Voxel*> out;
    EnemyBase* base = scene.Game().GetEnemyBase();
    SceneObject* target = base ? base->enemyInstance.Get() : nullptr;
    for (int i = 0; target && i < target->ChildCount(); ++i)
        if (auto* v = target->Child(i).GetComponent<Voxel>()) out.push_back(v);
    return out;
}

// Returns -1 when there is no renderer or active material, to keep that apart from 0, which means
// a material without a symbol. A voxel that cannot be drawn thus fails the checks for 0 as well as
// those for a symbol.
int MarkOn(const Voxel& v) {
    const auto* r = v.Owner().GetComponent<MeshRenderer>();
    return r && r->ActiveMaterial() ? r->ActiveMaterial()->mark : -1;
}

TEST(ColorVision, TheSimulationsConfuseWhatTheyShouldAndKeepTheRest) {
    struct Case {
        const char* why;
        Color a, b;
        ::test::Deficiency d;
        bool confused;
    };
    const Color green{0.3f, 0.7f, 0.2f}, orange{0.85f, 0.55f, 0.15f}, red{0.85f, 0.25f, 0.2f},
        olive{0.55f, 0.55f, 0.15f}, blue{0.2f, 0.4f, 0.9f}, purple{0.55f, 0.3f, 0.85f}, teal{0.2f, 0.55f, 0.6f},
        yellow{1.0f, 0.9f, 0.4f}, white{0.95f, 0.85f, 0.9f};
    using ::test::Deficiency;
    // The false rows matter as much as the true ones: a simulation that merely washed out all
    // colours would pass the true rows alone.
    const Case cases[] = {
        {"green and orange under protanopia", green, orange, Deficiency::Protanopia, true},
        {"green and orange under deuteranopia", green, orange, Deficiency::Deuteranopia, true},
        {"green and orange under tritanopia", green, orange, Deficiency::Tritanopia, false},
        {"red and olive under deuteranopia", red, olive, Deficiency::Deuteranopia, true},
        {"blue and purple under protanopia", blue, purple, Deficiency::Protanopia, true},
        {"blue and purple under tritanopia", blue, purple, Deficiency::Tritanopia, false},
        {"blue and teal under tritanopia", blue, teal, Deficiency::Tritanopia, true},
        {"blue and teal under deuteranopia", blue, teal, Deficiency::Deuteranopia, false},
        {"cream and white under tritanopia", yellow, white, Deficiency::Tritanopia, true},
    };
    for (const Case& c : cases) {
        // The pair must be distinct to begin with, or closeness after the simulation would say
        // nothing about the deficiency.
        EXPECT_GT(Distance(c.a, c.b), kConfusable) << c.why << ": distinct to normal sight";
        const float seen = Distance(::test::SimulateDeficiency(c.a, c.d), ::test::SimulateDeficiency(c.b, c.d));
        EXPECT_EQ(seen < kConfusable, c.confused) << c.why << " (" << seen << ")";
    }
    // Grey stays grey.
    const Color grey = ::test::SimulateDeficiency(Color{0.5f, 0.5f, 0.5f}, ::test::Deficiency::Tritanopia);
    EXPECT_NEAR(grey.r, 0.5f, 0.01f);
    EXPECT_NEAR(grey.b, 0.5f, 0.01f);
}

TEST(ColorSymbolsAssign, TheTargetsColoursInOrderAndTheMostDistinctEightBeyondThat) {
    const Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};
    // Repeats are dropped and numbers go by first appearance: green 1, red 2, blue 3.
    const ColorSymbols three({green, red, green, blue, red});
    EXPECT_EQ(three.Marks(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(three.MarkOf(green), 1);
    EXPECT_EQ(three.MarkOf(blue), 3);
    EXPECT_EQ(three.MarkOf(Color{1, 1, 1}), 0) << "not a colour of the target";
    // Nine colours: eight spread ones and a near copy of the first; the copy goes without.
    std::vector<Color> nine{red,  Color{0.9f, 0.12f, 0.1f}, green, blue, Color{1, 1, 0}, Color{0, 1, 1},
                            Color{1, 0, 1}, Color{0, 0, 0},   Color{1, 1, 1}};
    const ColorSymbols many(nine);
    // There are eight symbols for nine colours. The near copy of red gets 0, and the numbering
    // goes on without a gap, so green, third in the list, has symbol 2. Marks stays parallel to
    // the colours.
    EXPECT_EQ(many.Marks(), (std::vector<int>{1, 0, 2, 3, 4, 5, 6, 7, 8}));
}

class ColorAidTest : public ::testing::Test {
protected:
    // The preference is written before the scene starts, so that the game finds it when it loads
    // its record. A failed assertion here leaves only this helper, not the test that called it.
    void Start(bool aidStored) {
        if (aidStored) Stores::Preferences().SetInt("ColorAid", 1);
        ASSERT_TRUE(scene.Start());
        scene.StepFrame();
    }
    // Goes through the button in the settings panel and not through the game manager, so the
    // wiring of the toggle is tested too; the frame lets the change reach the scene.
    void ClickAidToggle() {
        SceneObject* toggle = scene.Find("Canvas/Settings/Panel/ColorAid");
        ASSERT_NE(toggle, nullptr);
        toggle->GetComponent<Button>()->Click();
        scene.StepFrame();
    }
    // Null when there is no cannon or no ball is loaded.
    Cannonball* Ball() {
        ::Cannon* cannon = scene.Game().Cannon.Get();
        SceneObject* ball = cannon ? cannon->_cannonball.Get() : nullptr;
        return ball ? ball->GetComponent<Cannonball>() : nullptr;
    }
    // Asks for the state in the hierarchy, since a mark that is active itself is still unseen
    // under an inactive parent. The answer is also false without a ball, so a test that needs one
    // has to make sure of it separately.
    bool BallMarkShown() {
        Cannonball* ball = Ball();
        SceneObject* mark = ball ? ball->Owner().Find("Mark") : nullptr;
        return mark && mark->ActiveInHierarchy();
    }
    RealScene scene{{540, 960}};
};

TEST_F(ColorAidTest, OffByDefaultThenTheToggleMarksVoxelsBallAndPreviewAndSavesIt) {
    Start(false);
    EXPECT_FALSE(scene.Game().IsColorAid());
    // ASSERT stops at the first wrong voxel instead of repeating the failure for the whole target.
    for (Voxel* v : Voxels(scene)) ASSERT_EQ(MarkOn(*v), 0);
    EXPECT_FALSE(BallMarkShown());

    ClickAidToggle();
    const ColorSymbols& symbols = scene.Game().GetEnemyBase()->Symbols();
    // Gathers the symbols in use. As many as there are colours, with 0 not among them, means that
    // no two colours share a symbol and none goes bare; this holds for a target of at most eight
    // colours.
    std::set<int> seen;
    for (Voxel* v : Voxels(scene)) {
        EXPECT_EQ(MarkOn(*v), symbols.MarkOf(v->color));
        seen.insert(MarkOn(*v));
    }
    EXPECT_EQ(seen.size(), symbols.Colors().size()) << "one symbol per colour";
    EXPECT_FALSE(seen.count(0));
    ASSERT_NE(Ball(), nullptr);
    EXPECT_EQ(Ball()->_mark, symbols.MarkOf(Ball()->_color));
    EXPECT_TRUE(BallMarkShown());
    // The preview's dots carry the ball's symbol.
    SceneObject* aim = scene.Find("Canvas/Joystick");
    ASSERT_NE(aim, nullptr);
    auto* line = aim->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    // Kept from before the aim is drawn, to prove that the line changes its texture and does not
    // just have one.
    const std::shared_ptr<Texture> plain = line->texture;
    aim->GetComponent<Joystick>()->DrawAim(Joystick::GetDirection({0.0f, 0.2f}));
    ASSERT_NE(line->texture, nullptr);
    EXPECT_NE(line->texture, plain);
    // The texture is recognised by its resource path, which has to contain the name of the ball's
    // symbol.
    EXPECT_NE(line->texture->ResourcePath().find(ColorSymbols::Name(Ball()->_mark)), std::string::npos)
        << line->texture->ResourcePath();

    EXPECT_TRUE(scene.Game().SaveUserData());
    // The default of -1 tells a value that was never written from a stored 0.
    EXPECT_EQ(Stores::Preferences().GetInt("ColorAid", -1), 1);
    // Off again: every mark goes.
    ClickAidToggle();
    for (Voxel* v : Voxels(scene)) ASSERT_EQ(MarkOn(*v), 0);
    EXPECT_FALSE(BallMarkShown());
}

TEST_F(ColorAidTest, ARainbowBallKeepsItsOwnLook) {
    Start(true);
    // Without this the final check would also pass if no mark had been shown in the first place.
    ASSERT_TRUE(BallMarkShown());
    scene.Game().UseItem();
    scene.StepFrame();
    EXPECT_FALSE(BallMarkShown());
}

// Every target of the catalogue: two colours a deficient eye may confuse
// always carry two different symbols.
TEST_F(ColorAidTest, EveryTargetsConfusableColoursCarryDifferentSymbols) {
    Start(true);
    const StageDatabase* db = scene.Game().GetStageDatabase();
    ASSERT_NE(db, nullptr);
    // Counts the pairs that were really compared, so that the test cannot pass because the filter
    // below let nothing through.
    int confusablePairs = 0;
    for (int stage = 0; stage < static_cast<int>(db->stages.size()); ++stage) {
        scene.Game().ChangeStage(stage);
        scene.StepFrame();
        // Fetched anew for each stage, after the frame that follows the change, because the
        // symbols belong to the current target's colours.
        const ColorSymbols& symbols = scene.Game().GetEnemyBase()->Symbols();
        const auto& colors = symbols.Colors();
        for (size_t i = 0; i < colors.size(); ++i)
            for (size_t j = i + 1; j < colors.size(); ++j)
                for (::test::Deficiency d : ::test::kDeficiencies) {
                    const float seen =
                        Distance(::test::SimulateDeficiency(colors[i], d), ::test::SimulateDeficiency(colors[j], d));
                    // Only pairs that fall below the limit under this deficiency need different
                    // symbols; the same pair may count once for each deficiency.
                    if (seen >= kConfusable) continue;
                    ++confusablePairs;
                    // The earlier colour must have a symbol at all, and the next check wants the
                    // later colour not to share it. Two bare colours would fail both.
                    EXPECT_NE(symbols.MarkOf(colors[i]), 0) << db->stages[stage].name;
                    EXPECT_NE(symbols.MarkOf(colors[i]), symbols.MarkOf(colors[j]))
                        << db->stages[stage].name << " under " << ::test::DeficiencyName(d);
                }
        // The assignment alone is not enough: the materials on the voxels must show it after each
        // change of stage.
        for (Voxel* v : Voxels(scene)) ASSERT_EQ(MarkOn(*v), symbols.MarkOf(v->color)) << db->stages[stage].name;
    }
    EXPECT_GT(confusablePairs, 0) << "the catalogue has colours that need the aid";
}

}  // namespace

namespace {

// The size of the offscreen surface, of the scene and of the projections to pixels. They have to
// stay equal, or a projected point would read the wrong pixel.
constexpr int kShotWidth = 540;
constexpr int kShotHeight = 960;
constexpr int kGrid = 16;  // samples across a voxel face

// The symbol's shape across a voxel's front face: where its dark fill shows;
// on a face that is itself dark, where its white outline shows instead.
struct MarkShape {
    bool ofOutline = false;
    std::vector<bool> mask;
};

// Brightness with the Rec. 709 weights, applied to the channel values as stored. The weights add
// up to 1, so white gives 1 and black 0.
float Luma(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Projects points of the voxel's front face into the picture and reads the brightness there. The
// camera must stand exactly where it stood for the shot, otherwise the samples miss the face.
MarkShape ShapeOn(const Texture& image, const Camera& camera, const SceneObject& voxel) {
    const Mat4 m = voxel.LocalToWorld();
    // Takes s and t from -1 to 1 across the face; the front lies at z = -0.5 of the unit cube.
    auto pixel = [&](float s, float t) {
        const Vec3 screen = camera.WorldToScreenPoint(m.MultiplyPoint({s * 0.5f, t * 0.5f, -0.5f}), kShotWidth,
                                                      kShotHeight);
        return image.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    // The face's own brightness is the mean of four points near its corners, at 0.85 of the way
    // out, where the symbol is not expected to reach.
    float face = 0.0f;
    for (float s : {-0.85f, 0.85f})
        for (float t : {-0.85f, 0.85f}) face += Luma(pixel(s, t)) / 4.0f;
    MarkShape shape;
    shape.ofOutline = face < 0.25f;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            // Samples at the centres of a 16 x 16 grid over the middle 85 percent of the face: i =
            // 0 gives 0.5 / 16 x 1.7 - 0.85 = -0.797 and i = 15 gives +0.797, which leaves out the
            // edges and the neighbours behind them.
            const float l = Luma(pixel((i + 0.5f) / kGrid * 1.7f - 0.85f, (j + 0.5f) / kGrid * 1.7f - 0.85f));
            // The limits leave a gap. A face counted as light has a mean of at least 0.25, well
            // above the 0.16 for the dark fill, so its plain colour is not taken for ink; on a
            // dark face only something brighter than 0.8 counts.
            shape.mask.push_back(shape.ofOutline ? l > 0.8f : l < 0.16f);
        }
    return shape;
}

class ColorAidImageTest : public ::testing::Test {
protected:
    // The GL surface is opened once for the suite and shared by its tests. It stays null where
    // OpenGL cannot be had, and SetUp then skips.
    static void SetUpTestSuite() { _gl = ::test::OffscreenGl::Open(kShotWidth, kShotHeight); }
    static void TearDownTestSuite() { _gl.reset(); }
    void SetUp() override {
        if (!_gl) GTEST_SKIP() << "OpenGL 3.3 could not be initialised here (SDL offscreen + Mesa)";
        // The scene gets a plain pointer to the device and does not own it. TearDown destroys the
        // scene before TearDownTestSuite closes the surface, and that order has to be kept.
        scene = std::make_unique<RealScene>(Vec2Int{kShotWidth, kShotHeight}, _gl->device.get());
        // Nothing over the target: no consent form, no adverts.
        std::string error;
        // The settings and the preference are written before Start, so that they are in place when
        // the scene comes up.
        EXPECT_TRUE(Services::Settings().SetAssignment("consent.required=false", error)) << error;
        EXPECT_TRUE(Services::Settings().SetAssignment("ads.enabled=false", error)) << error;
        Stores::Preferences().SetInt("ColorAid", 1);
        ASSERT_TRUE(scene->Start());
    }
    // Also runs after a skip, when the scene was never made; resetting an empty pointer does
    // nothing.
    void TearDown() override { scene.reset(); }
    Texture Shot() { return scene->Shot(); }
    static inline std::unique_ptr<::test::OffscreenGl> _gl;
    std::unique_ptr<RealScene> scene;
};

TEST_F(ColorAidImageTest, UnderEachDeficiencyEveryTwoColoursShowDifferentSymbols) {
    // The target of the catalogue with the most colours.
    GameManager& game = scene->Game();
    int best = 0;
    size_t most = 0;
    for (int stage = 0; stage < static_cast<int>(game.GetStageDatabase()->stages.size()); ++stage) {
        game.ChangeStage(stage);
        scene->StepFrame();
        // Strictly greater, so the first of several targets with equally many colours is kept.
        if (game.GetEnemyBase()->Symbols().Colors().size() > most)
            most = game.GetEnemyBase()->Symbols().Colors().size(), best = stage;
    }
    // The search leaves the last stage loaded, so the chosen one has to be loaded again.
    game.ChangeStage(best);
    scene->Find("Canvas/ReviewPanel")->SetActive(false);
    scene->StepFrame();
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // A close-up, voxels 40 px across or more: the symbols' shapes are what is checked.
    {
        const SceneObject& voxel = Voxels(*scene).front()->Owner();
        const Mat4 m = voxel.LocalToWorld();
        const Vec3 a = camera->WorldToScreenPoint(m.MultiplyPoint({-0.5f, 0, -0.5f}), kShotWidth, kShotHeight);
        const Vec3 b = camera->WorldToScreenPoint(m.MultiplyPoint({0.5f, 0, -0.5f}), kShotWidth, kShotHeight);
        const float across = std::fabs(b.x - a.x);
        // The width scales the camera's distance below; near zero it would put the camera into the
        // target's centre.
        ASSERT_GT(across, 0.5f);
        const Vec3 centre = game.GetEnemyBase()->Owner().Position();
        const Vec3 eye = camera->Owner().Position();
        // Moves the camera along the line from the target's centre to its old place, so the
        // direction of view stays the same. The distance scales with the measured width: a face 13
        // pixels wide gives 13 / 26, half the distance.
        camera->Owner().SetPosition(centre + (eye - centre) * (across / 26.0f));
    }
    // Taken once, after the camera has come to rest. The deficiencies are simulated on this one
    // picture, so the projected positions hold for all of them.
    const Texture shot = Shot();
    const ColorSymbols& symbols = game.GetEnemyBase()->Symbols();

    // For each colour, the voxel nearest the middle of the picture whose
    // whole front face the camera sees.
    std::map<int, const Voxel*> shown;
    std::map<int, float> nearest;
    const Vec3 from = camera->Owner().Position();
    for (Voxel* v : Voxels(*scene)) {
        const int mark = symbols.MarkOf(v->color);
        const Mat4 m = v->Owner().LocalToWorld();
        const Vec3 at = camera->WorldToScreenPoint(m.MultiplyPoint({0, 0, -0.5f}), kShotWidth, kShotHeight);
        // Keeps to x from 40 to 500 and y from 200 to 760, so that a face is not cut off by the
        // picture's edge.
        if (at.x < 40 || at.y < 200 || at.x > kShotWidth - 40 || at.y > kShotHeight - 200) continue;
        const float off = std::hypot(at.x - kShotWidth / 2.0f, at.y - kShotHeight / 2.0f);
        // Compares distances before the five raycasts, which are then only spent on a voxel that
        // could replace the present choice.
        if (nearest.count(mark) && nearest[mark] <= off) continue;
        bool whole = true;
        // The centre and four points near the corners, each 0.05 in front of the face and a little
        // inside its outline, so that a ray does not graze the neighbouring voxel.
        for (const Vec3 corner : {Vec3{0, 0, -0.55f}, Vec3{-0.45f, -0.45f, -0.55f}, Vec3{0.45f, -0.45f, -0.55f},
                                  Vec3{-0.45f, 0.45f, -0.55f}, Vec3{0.45f, 0.45f, -0.55f}}) {
            const Vec3 point = m.MultiplyPoint(corner);
            RaycastHit hit;
            // The ray runs 1.2 times as far as the point, to go on through it and strike the face
            // behind. The first thing hit must be this voxel; anything else stands in the way.
            whole = whole && Physics::Raycast(from, point - from, hit, (point - from).Magnitude() * 1.2f) &&
                    hit.collider->Owner().GetComponent<Voxel>() == v;
        }
        if (!whole) continue;
        // Recorded only after the visibility test, so a hidden voxel nearer the middle cannot push
        // out one that is seen.
        shown[mark] = v;
        nearest[mark] = off;
    }
    // The pairwise comparison below is only worth something with several symbols in view; not all
    // colours need to face the camera.
    ASSERT_GE(shown.size(), 5u) << "colours seen: " << shown.size() << " of " << symbols.Colors().size();

    const char* dir = std::getenv("VC_SCREENSHOT_DIR");
    if (dir) WritePng((std::filesystem::path(dir) / "colour-aid-normal.png").string(), shot);
    for (::test::Deficiency d : ::test::kDeficiencies) {
        const Texture seen = ::test::SimulateDeficiency(shot, d);
        if (dir)
            WritePng((std::filesystem::path(dir) / (std::string("colour-aid-") + ::test::DeficiencyName(d) + ".png"))
                         .string(),
                     seen);
        std::map<int, MarkShape> shapes;
        for (const auto& [mark, voxel] : shown) {
            shapes[mark] = ShapeOn(seen, *camera, voxel->Owner());
            const auto& mask = shapes[mark].mask;
            const long inked = std::count(mask.begin(), mask.end(), true);
            // On a dark face only the mark's thin white outline shows, not its fill.
            const long least = shapes[mark].ofOutline ? kGrid * kGrid / 16 : kGrid * kGrid / 10;
            EXPECT_GE(inked, least) << ColorSymbols::Name(mark) << " is not seen under "
                                                 << ::test::DeficiencyName(d);
        }
        for (auto a = shapes.begin(); a != shapes.end(); ++a)
            for (auto b = std::next(a); b != shapes.end(); ++b) {
                // A dark face's outline and a light face's fill are told apart by the faces.
                if (a->second.ofOutline != b->second.ofOutline) continue;
                // Told apart: the two shapes overlap by less than three quarters.
                int both = 0, either = 0;
                for (size_t k = 0; k < a->second.mask.size(); ++k) {
                    both += a->second.mask[k] && b->second.mask[k];
                    either += a->second.mask[k] || b->second.mask[k];
                }
                // Compares the shared samples with those inked in either shape. With 60 in the
                // union the limit is 45, so 44 shared still pass. Two empty masks fail, since 0 is
                // not less than 0.
                EXPECT_LT(both, either * 3 / 4)
                    << ColorSymbols::Name(a->first) << " and " << ColorSymbols::Name(b->first)
                    << " look alike under " << ::test::DeficiencyName(d);
            }
    }
}

}  // namespace
