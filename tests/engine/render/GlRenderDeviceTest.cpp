// Image tests: known scenes rendered offscreen with Mesa, checked for what
// must be visible rather than for exact bytes.
#include "support/OffscreenGl.h"
#include "engine/render/GlRenderDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/CubeFaceCuller.h"
#include "engine/render/WritePng.h"
#include "tests/engine/render/ColorNear.h"

namespace engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr Color kBackdrop{0.1f, 0.2f, 0.3f};
constexpr Color kRed{1, 0, 0};

// Each test sets camera, light and materials first, then runs Begin, its draws and End, and looks
// at the returned image. ScreenOf turns a world point into the pixel to look at, so the checks
// follow the camera instead of relying on fixed pixel positions.
class GlRenderDeviceTest : public ::test::OffscreenGlSuite<kWidth, kHeight> {
protected:
    void SetUp() override {
        OffscreenGlSuite::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the lines below would go on to use the device in a skipped test.
        if (IsSkipped()) return;
        // With no rotation the camera looks along +z, so a unit cube at the origin shows its z =
        // -0.5 face.
        camera.position = {0, 0, -5};
        unlitRed.shading = ShadingKind::Unlit;
        unlitRed.color = kRed;
        // Several tests finish in WholeCubes mode, so the mode is chosen again before each test.
        device().SetCubeDrawMode(CubeDrawMode::VisibleFaces);
    }

    RenderDevice& device() { return Gl(); }

    // The camera and light are handed to the device here, so a test changes them before calling
    // this, not between its draws.
    void Begin(Backdrop backdrop = Backdrop::SolidColor(kBackdrop)) {
        FrameSetup setup;
        setup.width = kWidth;
        setup.height = kHeight;
        setup.backdrop = backdrop;
        device().BeginFrame(setup);
        device().SetCamera(camera);
        device().SetLight(light);
    }
    // The cube has side 1 and is scaled about its middle, so it covers at ± size / 2 on each axis
    // when unrotated. The item points to the material and does not own it; callers pass fixture
    // members, which outlive the frame.
    void DrawCube(const Vec3& at, const Material& material, const Quat& rotation = {}, float size = 1.0f,
                  std::uint8_t faces = kAllCubeFaces) {
        DrawItem item;
        item.mesh = &cube;
        item.material = &material;
        item.model = Mat4::TRS(at, rotation, Vec3{size, size, size});
        item.visibleFaces = faces;
        device().Submit(item);
    }
    // Pixels are read only once the frame has ended. A failed read is recorded with EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value; the test then goes
    // on with an empty texture.
    Texture End() {
        device().EndFrame();
        auto pixels = device().ReadPixels();
        EXPECT_TRUE(pixels.has_value());
        return pixels ? std::move(*pixels) : Texture();
    }
    // Uses the camera as it is now, so call it before moving the camera away from where the frame
    // was drawn. The result is in pixels with y growing upwards, as GetPixel counts rows.
    Vec2 ScreenOf(const Vec3& world) const {
        const Vec3 s = camera.WorldToScreen(world, kWidth, kHeight);
        return {s.x, s.y};
    }
    static Color At(const Texture& image, Vec2 p) { return image.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)); }

    RenderCamera camera;
    RenderLight light;
    Mesh cube = Mesh::Cube();
    Material unlitRed;
    // Left at the Material defaults, which the tests below rely on to be lit and white.
    Material litWhite;
};

TEST_F(GlRenderDeviceTest, RedCubeShowsWhereItStandsAndTheBackdropElsewhere) {
    Begin();
    DrawCube({1.5f, 0.5f, 0}, unlitRed);
    const Texture image = End();
    const Vec2 centre = ScreenOf({1.5f, 0.5f, 0});
    EXPECT_GT(centre.x, kWidth / 2) << "+x is on the right of the screen";
    EXPECT_GT(centre.y, kHeight / 2) << "+y is in the upper half";
    EXPECT_TRUE(ColorNear(At(image, centre), kRed));
    for (const Vec2 corner : {Vec2{2, 2}, Vec2{kWidth - 3, kHeight - 3}, Vec2{kWidth / 4.0f, kHeight / 2.0f}})
        EXPECT_TRUE(ColorNear(At(image, corner), kBackdrop)) << corner.x << "," << corner.y;
    // The cube spans x = 1 to 2; its near face is closest to the camera.
    EXPECT_TRUE(ColorNear(At(image, ScreenOf({1.1f, 0.5f, -0.5f})), kRed));
    // The two samples bracket the left edge at x = 1: 1.1 lies just inside it and 0.7 is 0.3
    // outside, so a cube of the wrong size or place fails one of them.
    EXPECT_TRUE(ColorNear(At(image, ScreenOf({0.7f, 0.5f, -0.5f})), kBackdrop));
}

// The rainbow ball reads as the rainbow item's icon: bands of several hues
// across the ball, not one colour that changes with time.
TEST_F(GlRenderDeviceTest, ARainbowBallShowsBandsOfHueThatHoldStill) {
    const Mesh sphere = Mesh::Sphere(32);
    Material rainbow;
    rainbow.shading = ShadingKind::Rainbow;
    light.intensity = 0;  // ambient only: the hue, not the light, tells the bands apart
    std::vector<Color> lines[2];
    // The frames are set up by hand because Begin has no way to pass a time. They are drawn at 0
    // and 1.7 seconds with everything else equal, so a hue driven by the clock would differ
    // between them.
    for (int frame = 0; frame < 2; ++frame) {
        FrameSetup setup;
        setup.width = kWidth;
        setup.height = kHeight;
        setup.backdrop = Backdrop::SolidColor(kBackdrop);
        setup.timeSeconds = frame * 1.7;
        device().BeginFrame(setup);
        device().SetCamera(camera);
        device().SetLight(light);
        DrawItem item;
        item.mesh = &sphere;
        item.material = &rainbow;
        item.model = Mat4::TRS({0, 0, 0}, Quat::Identity(), Vec3{3, 3, 3});
        device().Submit(item);
        const Texture image = End();
        // Across the ball, along the bands' direction.
        for (int i = -4; i <= 4; ++i) lines[frame].push_back(At(image, ScreenOf({i * 0.25f * 0.54f, i * 0.25f * 0.84f, -1.2f})));
    }
    // Each line holds nine samples, 0.25 apart from -1 to 1, which makes eight neighbouring pairs.
    // At least three pairs must differ by more than 0.08; a ball of one colour gives 0.
    int changes = 0;
    for (size_t i = 1; i < lines[0].size(); ++i) changes += ColorNear(lines[0][i], lines[0][i - 1], 0.08f) ? 0 : 1;
    EXPECT_GE(changes, 3) << "bands of hue across the ball";
    // The same point in both frames must agree within 0.02, much tighter than the 0.08 that counts
    // as a change of band.
    for (size_t i = 0; i < lines[0].size(); ++i) EXPECT_TRUE(ColorNear(lines[0][i], lines[1][i], 0.02f)) << "still at " << i;
}

// Back-face culling must keep the faces that face the viewer from any side.
TEST_F(GlRenderDeviceTest, LitCubeIsSolidFromEverySide) {
    const Quat views[] = {Quat::Identity(), Quat::AngleAxis(90, Vec3::Up()), Quat::AngleAxis(180, Vec3::Up()),
                          Quat::AngleAxis(-90, Vec3::Up()), Quat::AngleAxis(90, Vec3::Right()),
                          Quat::AngleAxis(-90, Vec3::Right()), Quat::Euler(30, 45, 0), Quat::Euler(-35, 200, 0)};
    // DrawCube marks all six faces visible here, so the face mask hides nothing, and neither draw
    // mode has an excuse for a missing face.
    for (const CubeDrawMode mode : {CubeDrawMode::VisibleFaces, CubeDrawMode::WholeCubes}) {
        device().SetCubeDrawMode(mode);
        for (const Quat& view : views) {
            camera.rotation = view;
            // Turning the offset with the camera keeps the origin straight ahead at distance 4: no
            // turn gives (0, 0, -4), half a turn about Up gives (0, 0, 4). The cube therefore
            // covers the middle pixel in every view.
            camera.position = view * Vec3{0, 0, -4};
            Begin();
            DrawCube({0, 0, 0}, litWhite);
            const Texture image = End();
            const Color c = At(image, {kWidth / 2.0f, kHeight / 2.0f});
            EXPECT_FALSE(ColorNear(c, kBackdrop, 0.02f)) << "a hole in the cube";
            EXPECT_GT(c.r, 0.3f) << "lit, not black";
            EXPECT_NEAR(c.r, c.g, 0.05f) << "white light on a white cube stays grey";
        }
    }
}

// A tilted cube's outline crosses pixels: smooth edges blend them between
// the cube and the backdrop; a device asked for hard edges leaves none.
TEST_F(GlRenderDeviceTest, EdgesRampIntoTheBackdropUnlessHardEdgesAreAskedFor) {
    // Draws the same scene on the given device and counts the pixels that are neither the cube's
    // red nor the backdrop. The material is unlit, so such pixels can come only from edges, not
    // from shading.
    const auto blended = [&](RenderDevice& d) {
        FrameSetup setup;
        setup.width = kWidth;
        setup.height = kHeight;
        setup.backdrop = Backdrop::SolidColor(kBackdrop);
        d.BeginFrame(setup);
        d.SetCamera(camera);
        d.SetLight(light);
        DrawItem item;
        item.mesh = &cube;
        item.material = &unlitRed;
        // A roll about the view axis keeps the front face square to the camera while its sides
        // slant across the pixel grid. Upright sides could fall on pixel borders and leave nothing
        // to blend.
        item.model = Mat4::TRS({0, 0, 0}, Quat::Euler(0, 0, 30), Vec3::One());
        d.Submit(item);
        d.EndFrame();
        const Texture image = *d.ReadPixels();
        EXPECT_TRUE(ColorNear(At(image, {kWidth / 2.0f, kHeight / 2.0f}), kRed)) << "inside the face stays exact";
        int between = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color c = image.GetPixel(x, y);
                between += !ColorNear(c, kRed, 0.03f) && !ColorNear(c, kBackdrop, 0.03f);
            }
        return between;
    };
    EXPECT_GT(blended(device()), 100);
    // A second device is made with 0, the request for hard edges, and draws the very same scene.
    // The pointer is asserted because the next call dereferences it.
    auto hard = GlRenderDevice::Create(0);
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(blended(*hard), 0);
}

TEST_F(GlRenderDeviceTest, FaceOnVoxelsDarkenTowardsTheirRims) {
    for (const CubeDrawMode mode : {CubeDrawMode::VisibleFaces, CubeDrawMode::WholeCubes}) {
        device().SetCubeDrawMode(mode);
        Begin();
        DrawCube({0, 0, 0}, litWhite);
        const Texture image = End();
        const Color centre = At(image, ScreenOf({0, 0, -0.5f}));
        // The face ends at x = 0.5, so 0.46 is just inside the rim and still clear of the
        // backdrop. The face is flat and seen square on, so the darkening has to come from the
        // shading of the rim.
        const Color rim = At(image, ScreenOf({0.46f, 0, -0.5f}));
        EXPECT_GT(centre.r, rim.r + 0.05f) << static_cast<int>(mode);
        EXPECT_NEAR(centre.r, centre.g, 0.05f) << "darker, not tinted";
    }
}

// The top of a step seen from just above must not stand out as a bright line.
TEST_F(GlRenderDeviceTest, AFaceSeenAlmostEdgeOnIsShadedDown) {
    light.direction = {0, -1, 0};
    light.intensity = 0.3f;  // well short of white, so a difference shows
    // Looks from the given eye at the middle of the top face and returns the red value of one
    // fixed point on it. The light stays the same for both eyes, so only the viewing angle can
    // make the results differ.
    const auto topSeenFrom = [&](const Vec3& eye) {
        camera.position = eye;
        const Vec3 d = (Vec3{0, 2, 0} - eye).Normalized();
        // Both eyes have x = 0, so a pitch is enough to aim, and 57.29578 turns radians into
        // degrees. From (0, 2.6, -8) the direction falls by 0.6 over 8, about 4.3 degrees; from
        // (0, 8, -4) it falls by 6 over 4, about 56 degrees.
        camera.rotation = Quat::Euler(std::asin(-d.y) * 57.29578f, 0, 0);
        Begin();
        // With side 4 the top face lies at y = 2, the height that both the aim and the sample
        // point use.
        DrawCube({0, 0, 0}, litWhite, {}, 4.0f);
        const Texture image = End();
        return At(image, ScreenOf({0, 2, 0.3f})).r;
    };
    const float low = topSeenFrom({0, 2.6f, -8});
    const float high = topSeenFrom({0, 8, -4});
    // The grazing view must be at least a tenth darker than the steep one.
    EXPECT_LT(low, high * 0.9f);
}

TEST_F(GlRenderDeviceTest, FacesTowardsTheLightAreBrighterThanFacesAway) {
    light.direction = {0, -1, 0};  // straight down
    camera.position = {0, 3, -4};
    // The origin lies about 37 degrees below the camera's horizon, so a pitch of 35 brings both
    // the top and the front face into view.
    camera.rotation = Quat::Euler(35, 0, 0);
    Begin();
    DrawCube({0, 0, 0}, litWhite);
    const Texture image = End();
    const Color top = At(image, ScreenOf({0, 0.5f, 0}));
    const Color front = At(image, ScreenOf({0, 0, -0.5f}));
    // Light going straight down meets the top face head on and runs along the front face, hence
    // the wide margin.
    EXPECT_GT(top.r, front.r + 0.2f);
}

TEST_F(GlRenderDeviceTest, CulledFacesDrawTheSameImageAsWholeCubes) {
    camera.position = {2.5f, 3.5f, -5};
    camera.rotation = Quat::Euler(35, -25, 0);
    CubeFaceCuller culler;
    // The handle is kept because the culler is asked for visible faces only at drawing time, after
    // the block is complete and one cube has been removed.
    struct Placed {
        Vec3 at;
        Color color;
        CubeFaceCuller::CubeHandle handle;
    };
    std::vector<Placed> block;
    for (int i = 0; i < 27; ++i) {
        // The index is split into base-3 digits for x, y and z: 14 gives (1, 0, 0) with colour
        // (0.9, 0.5, 0.6). Each cube has its own colour, so a wrongly dropped face shows the
        // different colour behind it.
        const Vec3 at{static_cast<float>(i % 3) - 1, static_cast<float>(i / 3 % 3) - 1, static_cast<float>(i / 9) - 1};
        block.push_back({at, {0.3f + 0.3f * (i % 3), 0.2f + 0.3f * (i / 3 % 3), 0.9f - 0.3f * (i / 9)}, culler.Add({1, at})});
    }
    culler.Remove(block[26].handle);  // a corner knocked out exposes inner faces
    // The last cube, at (1, 1, 1), leaves the list as well, since its handle must not be used
    // after Remove.
    block.pop_back();
    Texture images[2];
    const CubeDrawMode modes[2] = {CubeDrawMode::VisibleFaces, CubeDrawMode::WholeCubes};
    for (int m = 0; m < 2; ++m) {
        device().SetCubeDrawMode(modes[m]);
        Begin();
        for (const Placed& p : block) {
            DrawItem item;
            item.mesh = &cube;
            item.material = &litWhite;
            item.model = Mat4::TRS(p.at, Quat::Identity(), Vec3::One());
            item.color = p.color;
            item.visibleFaces = culler.VisibleFaces(p.handle);
            device().Submit(item);
        }
        images[m] = End();
        if (m == 0) {
            // 26 whole cubes make 312 triangles and the limit is a quarter of that, 78. The 54
            // faces that touch no neighbour would already make 108, so faces turned away from the
            // camera have to be left out too.
            EXPECT_LT(device().LastFrameStats().triangles, 26 * 12 / 4);
        }
    }
    int different = 0, covered = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Coverage is counted in the whole-cube image, the reference that the culled image is
            // held against.
            if (!ColorNear(images[1].GetPixel(x, y), kBackdrop)) ++covered;
            if (!ColorNear(images[0].GetPixel(x, y), images[1].GetPixel(x, y), 3.0f / 255)) ++different;
        }
    // Two empty images would match perfectly, so the block must fill at least a tenth of the view,
    // over 7680 pixels, before the comparison means anything.
    EXPECT_GT(covered, kWidth * kHeight / 10);
    EXPECT_LT(different, covered / 100) << "only edge pixels may differ";
}

// The minimum is inside the quad and the maximum is outside: x runs from 40 to 119 and y from 30
// to 89. The samples sit on both sides of these limits, and row 189 mirrors row 50, which would be
// green if the image were upside down.
TEST_F(GlRenderDeviceTest, ScreenQuadCoversExactlyItsPixels) {
    Begin();
    ScreenQuad q;
    q.min = {40, 30};
    q.max = {120, 90};
    q.color = {0, 1, 0};
    device().DrawScreenQuad(q);
    const Texture image = End();
    EXPECT_TRUE(ColorNear(image.GetPixel(40, 30), {0, 1, 0})) << "bottom-left origin";
    EXPECT_TRUE(ColorNear(image.GetPixel(119, 89), {0, 1, 0}));
    EXPECT_TRUE(ColorNear(image.GetPixel(39, 50), kBackdrop));
    EXPECT_TRUE(ColorNear(image.GetPixel(80, 90), kBackdrop));
    EXPECT_TRUE(ColorNear(image.GetPixel(80, kHeight - 1 - 50), kBackdrop)) << "not flipped";
}

TEST_F(GlRenderDeviceTest, ScreenQuadBlendsByItsAlphaAndSamplesItsUvRect) {
    auto texture = Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    // Nearest keeps the two texels apart; with smoothing, samples close to u = 0.5 would mix red
    // into the blue.
    texture->SetFilter(TextureFilter::Nearest);
    Begin(Backdrop::SolidColor(Color::Black()));
    ScreenQuad half;
    half.min = {0, 0};
    half.max = {100, 100};
    half.color = {1, 1, 1, 0.5f};
    device().DrawScreenQuad(half);
    ScreenQuad right;  // only the right (blue) texel
    right.min = {150, 0};
    right.max = {250, 100};
    // u starts at the border between the texels. If the rectangle were ignored, x = 155 would fall
    // in the red one.
    right.uvMin = {0.5f, 0};
    right.texture = texture.get();
    device().DrawScreenQuad(right);
    const Texture image = End();
    // Half-transparent white over black is 0.5, which lies between the byte values 127 and 128, so
    // either rounding is accepted.
    EXPECT_TRUE(ColorNear(image.GetPixel(50, 50), {0.5f, 0.5f, 0.5f}, 2.0f / 255));
    EXPECT_TRUE(ColorNear(image.GetPixel(155, 50), {0, 0, 1}));
    EXPECT_TRUE(ColorNear(image.GetPixel(245, 50), {0, 0, 1}));
}

TEST_F(GlRenderDeviceTest, RoundedPanelHasRoundCornersAnOutlineAndAShadow) {
    Begin(Backdrop::SolidColor(Color::White()));
    ScreenQuad panel;
    panel.min = {60, 60};
    panel.max = {260, 180};
    panel.shape = QuadShape::RoundedRectangle;
    panel.cornerRadius = 30;
    panel.color = {0, 0, 1};
    panel.outlineWidth = 6;
    panel.outlineColor = {1, 0, 0};
    panel.shadowColor = {0, 0, 0, 0.6f};
    panel.shadowSoftness = 4;
    // Moves the shadow 20 pixels down, to rows 40 to 160. Row 50 is then in the shadow but below
    // the panel, while row 200 is clear of both.
    panel.shadowOffset = {0, -20};
    device().DrawScreenQuad(panel);
    const Texture image = End();
    EXPECT_TRUE(ColorNear(image.GetPixel(160, 120), {0, 0, 1})) << "fill";
    EXPECT_TRUE(ColorNear(image.GetPixel(62, 120), {1, 0, 0})) << "outline on the edge";
    // The corner's circle has its centre at (90, 150) and radius 30. This pixel is 28 away on both
    // axes, about 39.6 in all, so it is outside the panel though inside its rectangle.
    EXPECT_TRUE(ColorNear(image.GetPixel(62, 178), Color::White())) << "cut corner";
    const Color shadow = image.GetPixel(160, 50);
    EXPECT_LT(shadow.r, 0.6f) << "shadow below the panel";
    EXPECT_TRUE(ColorNear(image.GetPixel(160, 200), Color::White())) << "no shadow above";
}

TEST_F(GlRenderDeviceTest, GradientBackdropRunsFromBottomToTopColour) {
    const Color bottom{1, 0.5f, 0}, top{0, 0.5f, 1};
    Begin(Backdrop::VerticalGradient(bottom, top));
    const Texture image = End();
    EXPECT_TRUE(ColorNear(image.GetPixel(10, 0), bottom, 0.01f));
    EXPECT_TRUE(ColorNear(image.GetPixel(10, kHeight - 1), top, 0.01f));
    // Halfway up, red and blue are each the mean of 0 and 1 and green stays at 0.5. The colours
    // were picked so that a swapped top and bottom fails the first two checks.
    EXPECT_TRUE(ColorNear(image.GetPixel(10, kHeight / 2), {0.5f, 0.5f, 0.5f}, 0.02f));
}

TEST_F(GlRenderDeviceTest, PolylineDrawsAnUnlitRibbonAcrossTheView) {
    Begin();
    Polyline line;
    line.points = {{-3, 0, 0}, {0, 0.5f, 0}, {3, 0, 0}};
    line.width = 0.3f;
    line.color = {1, 1, 0};
    device().DrawPolyline(line);
    const Texture image = End();
    EXPECT_TRUE(ColorNear(At(image, ScreenOf({0, 0.5f, 0})), {1, 1, 0}));
    // The middle of the first segment, which shows that the ribbon joins its points. The last
    // sample is 0.7 above the peak, well past the half width of 0.15.
    EXPECT_TRUE(ColorNear(At(image, ScreenOf({-1.5f, 0.25f, 0})), {1, 1, 0}));
    EXPECT_TRUE(ColorNear(At(image, ScreenOf({0, 1.2f, 0})), kBackdrop));
}

TEST_F(GlRenderDeviceTest, ScreenshotFileKeepsTheImageUpright) {
    Begin();
    // The cube stands off centre on both axes, so a flipped or mirrored image would not have red
    // at the projected point.
    DrawCube({1.5f, 1.0f, 0}, unlitRed);
    const Texture image = End();
    const std::string path = (std::filesystem::temp_directory_path() / "vc_render_screenshot.png").string();
    ASSERT_TRUE(WritePng(path, image));
    const auto loaded = Texture::FromPng(path);
    ASSERT_NE(loaded, nullptr);
    // PNG is lossless, so the pixels must match byte for byte.
    EXPECT_EQ(loaded->Pixels(), image.Pixels());
    EXPECT_TRUE(ColorNear(At(*loaded, ScreenOf({1.5f, 1.0f, 0})), kRed));
}

TEST_F(GlRenderDeviceTest, TexturedMeshAndRecolouredMaterialCopies) {
    auto texture = std::make_shared<Texture>(2, 2, Color{0, 1, 0});
    Material textured;
    textured.shading = ShadingKind::Unlit;
    textured.texture = texture;
    Material own = textured;  // a renderer's own instance
    // The copy shares the texture but has its own colour, so this must not tint the first sphere.
    // Green (0, 1, 0) times magenta (1, 0, 1) is black in every channel.
    own.color = {1, 0, 1};
    Begin();
    const Mesh sphere = Mesh::Sphere(16);
    DrawItem a;
    a.mesh = &sphere;
    a.material = &textured;
    a.model = Mat4::TRS({-1.2f, 0, 0}, Quat::Identity(), Vec3::One());
    device().Submit(a);
    DrawItem b = a;
    b.material = &own;
    b.model = Mat4::TRS({1.2f, 0, 0}, Quat::Identity(), Vec3::One());
    device().Submit(b);
    const Texture image = End();
    EXPECT_TRUE(ColorNear(At(image, ScreenOf({-1.2f, 0, 0})), {0, 1, 0}));
    EXPECT_TRUE(ColorNear(At(image, ScreenOf({1.2f, 0, 0})), {0, 0, 0})) << "green texture times magenta";
}

}  // namespace
}  // namespace engine
