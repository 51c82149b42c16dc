// The house advert and the banner strip as a player sees them, rendered by
// the OpenGL device under SDL's offscreen driver (Mesa). Set
// VC_SCREENSHOT_DIR to keep the images as PNG files.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/render/WritePng.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/ServiceUi.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "support/OffscreenGl.h"
#include "tests/engine/services/ServiceFixture.h"

namespace engine {
namespace {

constexpr int kWidth = 540, kHeight = 960;  // canvas scale 0.5
constexpr Color kGame{0.2f, 0.8f, 1.0f};    // the game's screen: bright sky blue

bool Near(const Color& a, const Color& b, float tolerance = 0.08f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// Share of the pixels of a screen rectangle that are near `c`.
float ShareNear(const Texture& image, int x0, int y0, int x1, int y1, const Color& c) {
    int n = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all)
            if (Near(image.GetPixel(x, y), c)) ++n;
    return all ? static_cast<float>(n) / static_cast<float>(all) : 0.0f;
}

class HouseAdvertImageTest : public test::ServiceFixture {
protected:
    static void SetUpTestSuite() { _gl = ::test::OffscreenGl::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { _gl.reset(); }
    void SetUp() override {
        if (!_gl) GTEST_SKIP() << "OpenGL 3.3 could not be initialised here (SDL offscreen + Mesa)";
        events.SetScreenSize({kWidth, kHeight});
        // The game's own screen: a full canvas of one bright colour with a label.
        SceneObject& canvas = engine.CreateObject("GameCanvas");
        canvas.AddComponent<Canvas>();
        SceneObject& sky = engine.CreateObject("Sky", &canvas);
        sky.AddComponent<RectTransform>().Stretch();
        sky.AddComponent<Image>().color = kGame;
    }
    Texture Render(const char* name) {
        FrameSetup setup;
        setup.width = kWidth;
        setup.height = kHeight;
        _gl->device->BeginFrame(setup);
        renderer.Draw(*_gl->device, kWidth, kHeight);
        _gl->device->EndFrame();
        auto pixels = _gl->device->ReadPixels();
        EXPECT_TRUE(pixels.has_value());
        if (!pixels) return Texture();
        if (const char* dir = std::getenv("VC_SCREENSHOT_DIR"))
            WritePng((std::filesystem::path(dir) / name).string(), pixels->Width(), pixels->Height(), pixels->Pixels());
        return std::move(*pixels);
    }

    UiRenderer renderer;
    static inline std::unique_ptr<::test::OffscreenGl> _gl;
};

TEST_F(HouseAdvertImageTest, AnInterstitialCoversTheGameWithItsCardAndCloseControl) {
    Set("ads.countdown_s", "0");
    std::shared_ptr<FullScreenAd> ad;
    Ads().LoadInterstitial("voxelcannon/interstitial-main", {},
                           [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) { ad = a; });
    Ads().WaitIdle();
    ASSERT_TRUE(ad);
    ad->Show();
    Settle();
    const Texture image = Render("house_interstitial.png");

    // Nothing of the game's bright screen shows anywhere.
    EXPECT_LT(ShareNear(image, 0, 0, kWidth, kHeight, kGame), 0.001f);
    // The card: the panel colour fills its middle band, the voxel artwork
    // and the green play button sit on it, the red badge at its top left.
    EXPECT_GT(ShareNear(image, 60, 620, 480, 680, ServiceUi::kPanel), 0.3f) << "the card's panel";
    EXPECT_GT(ShareNear(image, 140, 210, 400, 260, ServiceUi::kPrimary), 0.5f) << "the play button";
    EXPECT_GT(ShareNear(image, 75, 760, 160, 790, ServiceUi::kBadge), 0.5f) << "the advert badge";
    EXPECT_GT(ShareNear(image, 160, 330, 380, 560, Color(0.24f, 0.55f, 1.0f)), 0.1f) << "the voxel artwork";
    // The close control: a white disc at the top right of the window.
    EXPECT_GT(ShareNear(image, 470, 890, 500, 920, Color(1, 1, 1)), 0.3f) << "the close control";
}

TEST_F(HouseAdvertImageTest, TheBannerIsAStripAtTheBottomUnderWhichNothingOfTheGameShows) {
    auto view = Ads().CreateBannerView("voxelcannon/banner-main", AdSize::Banner(), AdPosition::Bottom);
    view->LoadAd({});
    Settle();
    ASSERT_TRUE(view->IsShowing());
    const Texture image = Render("house_banner.png");
    // Bottom 80 pixels (160 canvas units): the strip, no game colour.
    EXPECT_LT(ShareNear(image, 0, 0, kWidth, 78, kGame), 0.001f);
    EXPECT_GT(ShareNear(image, 0, 0, kWidth, 78, Color(0.10f, 0.11f, 0.20f)), 0.4f) << "the strip's colour";
    EXPECT_GT(ShareNear(image, 20, 25, 65, 50, ServiceUi::kBadge), 0.4f) << "the advert badge";
    EXPECT_GT(ShareNear(image, 430, 20, 520, 60, ServiceUi::kPrimary), 0.4f) << "the play button";
    // Above it the game is untouched.
    EXPECT_GT(ShareNear(image, 0, 90, kWidth, kHeight, kGame), 0.99f);
}

}  // namespace
}  // namespace engine
