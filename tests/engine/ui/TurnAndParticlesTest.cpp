// Elements turned about their pivot (a roulette's hand), and particles drawn
// as part of a canvas, between canvases by sort order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/CanvasParticles.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
namespace {

using test::At;
using test::UiScene;

// Where a quad's corner lands on the screen.
Vec2 OnScreen(const ScreenQuad& q, Vec2 p) {
    return UiTurn{q.turnAxis, q.turnShift}.Apply(p);
}

class TurnTest : public UiScene {};

TEST_F(TurnTest, TurnedElementAndItsChildrenTurnAboutThePivot) {
    SceneObject& canvas = AddCanvas();
    // A 100 x 400 hand whose pivot is at its bottom middle, at (540, 960).
    SceneObject& hand = AddRect(canvas, "Hand", {{0, 0}, {0, 0}, {0.5f, 0}, {540, 960}, {100, 400}});
    hand.AddComponent<Image>();
    // A tip at the hand's top, as a child.
    SceneObject& tip = AddRect(hand, "Tip", {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
    tip.AddComponent<Image>();
    // -90 about the normal: a clockwise quarter turn, the hand points right.
    hand.SetLocalRotation(Quat::Euler(0, 0, -90));
    const auto& quads = DrawQuads();
    ASSERT_EQ(quads.size(), 2u);
    // The pivot stays put; the hand's top middle is now 400 to the right.
    const Vec2 pivot = OnScreen(quads[0], {540, 960});
    EXPECT_NEAR(pivot.x, 540, 0.01f);
    EXPECT_NEAR(pivot.y, 960, 0.01f);
    const Vec2 top = OnScreen(quads[0], {540, 1360});
    EXPECT_NEAR(top.x, 940, 0.01f);
    EXPECT_NEAR(top.y, 960, 0.01f);
    // The child turns with it: its centre is at the hand's tip.
    const ScreenQuad& t = quads[1];
    const Vec2 tipCentre = OnScreen(t, (t.min + t.max) * 0.5f);
    EXPECT_NEAR(tipCentre.x, 940, 0.01f);
    EXPECT_NEAR(tipCentre.y, 960, 0.01f);
}

TEST_F(TurnTest, ATurnedButtonIsHitWhereItIsSeen) {
    SceneObject& canvas = AddCanvas();
    Button& b = AddButton(canvas, "Bar", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {540, 960}, {600, 100}});
    b.Owner().SetLocalRotation(Quat::Euler(0, 0, 90));
    // Upright now: 100 wide and 600 tall about (540, 960).
    Tap({540, 1200});
    EXPECT_EQ(clicks.size(), 1u) << "inside the turned bar";
    Tap({800, 960});
    EXPECT_EQ(clicks.size(), 1u) << "where the bar lay before it turned";
}

TEST_F(TurnTest, UnturnedQuadsStayAxisAligned) {
    SceneObject& canvas = AddCanvas();
    AddImage(canvas, "Plain", At({10, 10}, {50, 50}));
    const auto& quads = DrawQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE((UiTurn{quads[0].turnAxis, quads[0].turnShift}.IsIdentity()));
}

class CanvasParticlesTest : public UiScene {
protected:
    ParticleSystem& AddConfetti(SceneObject& canvas) {
        SceneObject& o = AddRect(canvas, "Confetti", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
        ParticleSystem& ps = o.AddComponent<ParticleSystem>();
        ps.playOnActivate = false;
        ps.simulationSpace = ParticleSpace::Local;
        ps.startSpeedMin = ps.startSpeedMax = 0;
        ps.startSizeMin = ps.startSizeMax = 30;
        ps.shape = ParticleShapeKind::Sphere;
        ps.shapeRadius = 0;
        ps.startColor = ps.startColorB = Color{1, 0, 0, 1};
        o.AddComponent<CanvasParticles>();
        return ps;
    }
};

TEST_F(CanvasParticlesTest, ParticlesDrawBetweenCanvasesBySortOrder) {
    SceneObject& below = AddCanvas("Below", 0);
    AddImage(below, "Backdrop", At({0, 0}, {1080, 1920})).color = Color{0, 0, 0, 0.6f};
    SceneObject& above = AddCanvas("Above", 2);
    AddImage(above, "Alert", At({0, 0}, {100, 100})).color = Color{0, 0, 1, 1};
    SceneObject& confettiCanvas = AddCanvas("ConfettiCanvas", 1);
    ParticleSystem& ps = AddConfetti(confettiCanvas);
    ps.Emit(1);
    const auto& quads = DrawQuads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.6f);  // the backdrop first
    EXPECT_EQ(quads[1].color, (Color{1, 0, 0, 1}));  // the confetti over it
    EXPECT_EQ(quads[2].color, (Color{0, 0, 1, 1}));  // under the higher canvas
    // A 30-unit piece at the canvas centre.
    EXPECT_NEAR(quads[1].max.x - quads[1].min.x, 30, 0.01f);
    EXPECT_NEAR((quads[1].min.x + quads[1].max.x) * 0.5f, 540, 0.01f);
    EXPECT_NEAR((quads[1].min.y + quads[1].max.y) * 0.5f, 960, 0.01f);
}

TEST_F(CanvasParticlesTest, CanvasParticlesScaleWithTheCanvasAndLeaveThe3DView) {
    events.SetScreenSize({540, 960});
    SceneObject& canvas = AddCanvas();
    ParticleSystem& ps = AddConfetti(canvas);
    ps.Emit(1);
    const auto& quads = DrawQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].max.y - quads[0].min.y, 15, 0.01f);  // half scale
    EXPECT_TRUE(ps.drawnOnScreen);

    // The 3D view leaves it out, but not a system of the 3D scene.
    SceneObject& sparks = engine.CreateObject("Sparks");
    ParticleSystem& world = sparks.AddComponent<ParticleSystem>();
    world.playOnActivate = false;
    world.Emit(1);
    class Items final : public RenderDevice {
    public:
        void BeginFrame(const FrameSetup&) override {}
        void SetCamera(const RenderCamera&) override {}
        void SetLight(const RenderLight&) override {}
        void Submit(const DrawItem&) override { ++submitted; }
        void DrawPolyline(const Polyline&) override {}
        void DrawScreenQuad(const ScreenQuad&) override {}
        void EndFrame() override {}
        FrameStats LastFrameStats() const override { return {}; }
        void SetCubeDrawMode(CubeDrawMode) override {}
        std::optional<Texture> ReadPixels() override { return std::nullopt; }
        void Finish() override {}
        int submitted = 0;
    } items;
    RenderWorld renderWorld(items);
    SceneObject& cam = engine.CreateObject("Camera");
    cam.AddComponent<Camera>();
    renderWorld.DrawFrame();
    EXPECT_EQ(items.submitted, 1);
}

}  // namespace
}  // namespace engine
