// The cannon as the player sees it: rendered with OpenGL (offscreen), the
// loaded ball at the barrel in its colour and the preview in front of it.
// Writes cannon_look.png beside the test program for a look by eye.
#include <filesystem>

#include "CannonFixture.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/WritePng.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraController.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"
#include "game/enemy/EnemyBase.h"
#include "game/ui/Joystick.h"
#include "tests/support/OffscreenGl.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

float Distance(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

class CannonLookTest : public CannonFixture {
protected:
    void SetUp() override {
        gl = ::test::OffscreenGl::Open(kWidth, kHeight);
        if (!gl) GTEST_SKIP() << "OpenGL 3.3 could not be initialised here (SDL offscreen + Mesa)";
        world = std::make_unique<RenderWorld>(*gl->device);
        world->SetViewport(kWidth, kHeight);
        events.SetScreenSize({kWidth, kHeight});
    }
    void TearDown() override {
        engine.Clear();
        world.reset();
        gl.reset();
    }

    std::unique_ptr<::test::OffscreenGl> gl;
    std::unique_ptr<RenderWorld> world;
};

TEST_F(CannonLookTest, TheLoadedBallSitsAtTheBarrelInItsColourWithThePreviewAhead) {
    // The scene as the game lays it out: the cannon at the origin, the target ahead and above.
    cannon->Owner().SetPosition({0, 0, 0});

    holder->Owner().SetPosition({0, 4.2f, 9.0f});
    auto catalogue = Resources::Load<StageDatabase>("Data/StageData");
    ASSERT_TRUE(catalogue);
    holder->SetEnemyFromStageData(catalogue->GetStage(0));

    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetRotation(Quat::Euler(2.5f, 0, 0));
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 60;
    camera.backgroundBottom = Color(1.0f, 0.89f, 0.76f);
    camera.backgroundTop = Color(0.43f, 0.78f, 1.0f);
    cameraObject.AddComponent<CameraController>();
    SceneObject& light = engine.CreateObject("Directional Light");
    light.SetRotation(Quat::Euler(48, -35, 0));
    light.AddComponent<Light>();

    AddJoystick();
    ASSERT_TRUE(line && line->texture);

    StepFrame();
    const Color colour = holder->GetColor();
    Load(colour);
    StepFrame();
    EXPECT_NEAR((cameraObject.Position() - cannon->cameraOffset).Magnitude(), 0.0f, 1e-5f) << "placed once, at the offset";

    // The finger on the way to a shot at the target's middle.
    events.Feed(InputEvent::PointerDown({270, 200}));
    StepFrame();
    events.Feed(InputEvent::PointerMove({270, 300}));
    StepFrame();
    ASSERT_TRUE(line->Enabled());
    ASSERT_GE(line->PositionCount(), 3);

    world->DrawFrame();
    auto pixels = gl->device->ReadPixels();
    ASSERT_TRUE(pixels);
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto folder = ec ? std::filesystem::temp_directory_path() : exe.parent_path();
    WritePng((folder / "cannon_look.png").string(), *pixels);

    const Vec3 ball = camera.WorldToScreenPoint(Ball()->Position(), kWidth, kHeight);
    const Color atBall = pixels->GetPixel(int(ball.x), int(ball.y));
    EXPECT_LT(Distance(atBall, colour), 0.35f) << "the ball shows its colour at the barrel";
    EXPECT_GT(ball.y, kHeight * 0.12f);
    EXPECT_LT(ball.y, kHeight * 0.4f) << "the cannon sits at the bottom of the screen";
    EXPECT_NEAR(ball.x, kWidth * 0.5f, 2.0f);

    // Somewhere around the second preview point, a dot in the ball's colour.
    const Vec3 second = camera.WorldToScreenPoint(line->Positions()[1], kWidth, kHeight);
    float nearest = 9;
    for (int dy = -12; dy <= 12; ++dy)
        for (int dx = -12; dx <= 12; ++dx)
            nearest = std::min(nearest, Distance(pixels->GetPixel(int(second.x) + dx, int(second.y) + dy), colour));
    EXPECT_LT(nearest, 0.2f) << "the preview is drawn in the ball's colour";
}

}  // namespace
