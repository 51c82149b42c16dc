// The HUD, the win screen and the defeat screen of the real game scene as a
// player sees them at 540 x 960, drawn by OpenGL (SDL's offscreen driver
// with Mesa) and compared with the committed reference images within a
// tolerance. VC_UPDATE_REFERENCES=1 rewrites the references instead;
// VC_SCREENSHOT_DIR keeps each rendered screen as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RealScene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/render/WritePng.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/Roulette.h"
#include "support/OffscreenGl.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// A pixel differs when a channel is off by more than this (of 255)...
constexpr int kChannelTolerance = 40;
// ...and an image matches while at most this fraction of its pixels differ.
constexpr double kDifferingFraction = 0.02;

fs::path ReferenceDir() { return fs::path(VC_TEST_SOURCE_DIR) / "reference"; }

class ScreensImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { _gl = ::test::OffscreenGl::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { _gl.reset(); }
    void SetUp() override {
        if (!_gl) GTEST_SKIP() << "OpenGL 3.3 could not be initialised here (SDL offscreen + Mesa)";
        scene = std::make_unique<RealScene>(Vec2Int{kWidth, kHeight}, _gl->device.get());
        ASSERT_TRUE(scene->Start());
    }
    void TearDown() override { scene.reset(); }

    Texture Shot() { return scene->Shot(); }

    // Compares with reference/<name>.png, or writes it when asked to.
    void ExpectLooksLike(const Texture& image, const std::string& name) {
        if (const char* dir = std::getenv("VC_SCREENSHOT_DIR")) WritePng((fs::path(dir) / (name + ".png")).string(), image);
        const fs::path file = ReferenceDir() / (name + ".png");
        if (const char* update = std::getenv("VC_UPDATE_REFERENCES"); update && std::string(update) == "1") {
            fs::create_directories(ReferenceDir());
            ASSERT_TRUE(WritePng(file.string(), image));
            return;
        }
        auto reference = Texture::FromPng(file.string());
        ASSERT_TRUE(reference) << "no reference image " << file << " (VC_UPDATE_REFERENCES=1 writes it)";
        ASSERT_EQ(reference->Width(), image.Width());
        ASSERT_EQ(reference->Height(), image.Height());
        const auto& a = image.Pixels();
        const auto& b = reference->Pixels();
        long differing = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4) {
            bool off = false;
            for (size_t c = 0; c < 3; ++c) off = off || std::abs(int(a[i + c]) - int(b[i + c])) > kChannelTolerance;
            differing += off ? 1 : 0;
        }
        const double fraction = double(differing) / (double(a.size()) / 4.0);
        EXPECT_LE(fraction, kDifferingFraction) << name << ": " << differing << " pixels differ from " << file;
    }

    // The average colour of a rectangle of pixels (origin bottom-left).
    static Color Average(const Texture& image, int x0, int y0, int x1, int y1) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const Color c = image.GetPixel(x, y);
                r += c.r, g += c.g, b += c.b;
            }
        return {float(r / n), float(g / n), float(b / n)};
    }

    static inline std::unique_ptr<::test::OffscreenGl> _gl;
    std::unique_ptr<RealScene> scene;
};

TEST_F(ScreensImageTest, Hud) {
    GameManager& game = scene->Game();
    game.GetMoney(1250);
    game.GameStart();
    game.GetScore(37);
    scene->StepSeconds(1.0f);
    const Texture image = Shot();
    ExpectLooksLike(image, "hud");
}

TEST_F(ScreensImageTest, WinScreen) {
    GameManager& game = scene->Game();
    game.GameStart();
    game.Score = 240;
    game.Win();
    scene->StepSeconds(3.2f);
    // The hand turned onto the right-hand 3 sector: the claim shows 3 x 34.
    auto* roulette = scene->Find("Canvas/Win/Roulette")->GetComponent<Roulette>();
    roulette->_theta = 100;
    scene->StepFrame(0);
    const Texture image = Shot();
    ExpectLooksLike(image, "win");
    // The hand is drawn turned: dark along its new direction (100 degrees
    // clockwise from up, about the hub at (270, 530)), none straight up.
    const Color along = Average(image, 298, 523, 302, 527);
    const Color up = Average(image, 267, 577, 273, 583);
    EXPECT_LT(along.r + along.g + along.b, 1.0f);
    EXPECT_GT(up.r, 0.8f);
    // The backdrop dims the sky at the top of the screen.
    const Color top = Average(image, 0, kHeight - 40, 40, kHeight);
    EXPECT_LT(top.r + top.g + top.b, 1.2f);
}

TEST_F(ScreensImageTest, DefeatScreenWithTheMoneyOfferGreyed) {
    GameManager& game = scene->Game();
    game.GameStart();
    game.GetMoney(40);
    // A real defeat: every ball of the budget fired away from the target.
    for (int shot = 0; shot < 100 && game.CurrentGameStatus != GameStatus::Ending; ++shot) {
        if (game.CannonballLoaded) game.Fire({0, -6, -4});
        scene->StepSeconds(0.1f);
    }
    ASSERT_EQ(game.CurrentGameStatus, GameStatus::Ending);
    ASSERT_EQ(game.CannonballCount, 0);
    EXPECT_EQ(scene->Find("Canvas/HUD/BallsLeft/Count")->GetComponent<Text>()->text, "0") << "the counter agrees";
    scene->StepSeconds(0.8f);  // shown at 0.5 s, faded in by 0.7 s
    const Texture image = Shot();
    ExpectLooksLike(image, "defeat");
}

}  // namespace
