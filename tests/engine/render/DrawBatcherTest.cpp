/*
 * Checks how submitted cubes, meshes, screen quads and polylines are culled, grouped and turned
 * into instances and vertices, without a GPU. Most tests run a whole frame on the null device:
 * Begin sets the viewport and camera, items are submitted, and End closes the frame and returns
 * its counts. The batches themselves are read from the device's batcher after End. Cubes are
 * counted by face, so a cube's instance count depends on where it stands relative to the camera,
 * while other meshes give one instance per item.
 */
#include "engine/render/DrawBatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/NullRenderDevice.h"

namespace engine {
namespace {

// A null device looking along +z from z = -10 at a 320x240 viewport.
class DrawBatcherTest : public ::testing::Test {
protected:
    // The camera is set after BeginFrame and before any item, because which cube faces count as
    // turned away depends on it.
    void Begin(BackdropKind backdrop = BackdropKind::Solid) {
        FrameSetup setup;
        setup.width = 320;
        setup.height = 240;
        setup.backdrop.kind = backdrop;
        device.BeginFrame(setup);
        device.SetCamera(camera);
    }
    void SubmitCube(const Vec3& at, const Material* material, std::uint8_t faces = kAllCubeFaces,
                    float scale = 1.0f) {
        DrawItem item;
        item.mesh = &cube;
        item.material = material;
        item.model = Mat4::TRS(at, Quat::Identity(), Vec3{scale, scale, scale});
        item.visibleFaces = faces;
        device.Submit(item);
    }
    // The statistics are read only once the frame has ended; the batches the tests look at are
    // read after this call too.
    FrameStats End() {
        device.EndFrame();
        return device.LastFrameStats();
    }

    RenderCamera camera;
    NullRenderDevice device;
    Mesh cube = Mesh::Cube();
    Mesh sphere = Mesh::Sphere(8);
    Material lit;
};

TEST_F(DrawBatcherTest, TenThousandCubesOfTheirOwnColoursTakeOneDrawCall) {
    Begin();
    for (int i = 0; i < 10000; ++i) {
        DrawItem item;
        item.mesh = &cube;
        item.material = &lit;
        // A 100 by 100 grid from -2.5 to 2.45 on both axes, all of it inside the view, so that a
        // culled item would be an error.
        item.model = Mat4::TRS({(i % 100) * 0.05f - 2.5f, (i / 100) * 0.05f - 2.5f, 0}, Quat::Identity(),
                               Vec3{0.05f, 0.05f, 0.05f});
        // The colour varies per item while the mesh and material stay the same, so it has to
        // travel with the instance and must not split the batch.
        item.color = {(i % 7) / 7.0f, (i % 11) / 11.0f, 1.0f};
        device.Submit(item);
    }
    const FrameStats s = End();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.culledItems, 0);
}

// The colour aid's symbols ride on each face; cubes of every symbol still
// share one batch, and a mark out of range draws none.
TEST_F(DrawBatcherTest, CubeMarksReachTheirFacesInOneBatch) {
    // Marks run from 0 to kCubeMarks, with one more entry whose mark is replaced by 99, the value
    // out of range.
    std::vector<Material> marked(kCubeMarks + 2);
    for (size_t m = 0; m < marked.size(); ++m) marked[m].mark = static_cast<int>(m);
    marked.back().mark = 99;
    Begin();
    // The cubes start at x = -0.5 and step by 0.1, staying close to the view axis so that each
    // gives just its near face and the marks can be matched one to one.
    for (size_t m = 0; m < marked.size(); ++m) SubmitCube({static_cast<float>(m) * 0.1f - 0.5f, 0, 0}, &marked[m]);
    EXPECT_EQ(End().drawCalls, 1);
    const auto faces = device.Batcher().FaceBatches();
    ASSERT_EQ(faces.size(), 1u);
    std::vector<std::uint32_t> marks;
    for (const auto& f : faces[0].instances) marks.push_back(f.mark);
    std::vector<std::uint32_t> expected;
    for (int m = 0; m <= kCubeMarks; ++m) expected.push_back(static_cast<std::uint32_t>(m));
    expected.push_back(0);
    // One face each (the ones facing the camera), in submission order.
    EXPECT_EQ(marks, expected);
}

TEST_F(DrawBatcherTest, CubeFacesTurnedAwayFromTheCameraAreNotSubmitted) {
    struct Case {
        const char* why;
        Vec3 at;
        int faces;
    };
    // The camera is on the axis x = y = 0, so a cube off to one side shows the side that points
    // back to the axis: left for a cube on the right, right and bottom for one up and to the left.
    const Case cases[] = {
        {"straight ahead shows only its near face", {0, 0, 0}, 1},
        {"off to the right shows its left side too", {3, 0, 0}, 2},
        {"up and to the left shows three", {-3, 3, 0}, 3},
    };
    for (const Case& c : cases) {
        Begin();
        SubmitCube(c.at, &lit);
        const FrameStats s = End();
        EXPECT_EQ(s.instances, c.faces) << c.why;
        EXPECT_EQ(s.triangles, c.faces * 2) << c.why;
    }
}

TEST_F(DrawBatcherTest, HiddenFacesFromTheMaskAreNotSubmitted) {
    Begin();
    // From this place three faces are turned to the camera; the mask takes the near one, leaving
    // two. The second cube's mask is empty, so it adds none and the total stays two.
    SubmitCube({-3, 3, 0}, &lit, static_cast<std::uint8_t>(kAllCubeFaces & ~CubeFaceBit(CubeFace::NegZ)));
    SubmitCube({0, 0, 0}, &lit, 0);
    EXPECT_EQ(End().instances, 2);
    const auto faces = device.Batcher().FaceBatches();
    ASSERT_EQ(faces.size(), 1u);
    // Up and to the left of the view, the cube turns its right and bottom faces to the camera.
    EXPECT_EQ(faces[0].instances[0].face, static_cast<std::uint32_t>(CubeFace::PosX));
    EXPECT_EQ(faces[0].instances[1].face, static_cast<std::uint32_t>(CubeFace::NegY));
}

TEST_F(DrawBatcherTest, WholeCubesModeDrawsEveryTriangleOfEveryCube) {
    // In this mode neither the mask nor the facing test applies: two cubes of twelve triangles
    // give 24, even though the first has an empty mask.
    device.SetCubeDrawMode(CubeDrawMode::WholeCubes);
    Begin();
    SubmitCube({0, 0, 0}, &lit, 0);
    SubmitCube({1, 0, 0}, &lit);
    const FrameStats s = End();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.triangles, 24);
}

// The edge filter runs only over this rectangle: it must hold every pixel an
// item covers, and little else.
TEST_F(DrawBatcherTest, TheDrawnAreaHoldsWhatWasDrawnAndLittleMore) {
    // Uses a batcher of its own, without the device, so that each call of rectFor can run a
    // complete Begin, SetCamera, Add and Build before asking for the rectangle.
    DrawBatcher batcher;
    FrameSetup setup;
    setup.width = 320;
    setup.height = 240;
    // Returns whether there is an area at all; the rectangle is only looked at when this is true.
    const auto rectFor = [&](std::vector<Vec3> at, DrawBatcher::PixelRect& r) {
        batcher.Begin(setup);
        batcher.SetCamera(camera);
        for (const Vec3& p : at) {
            DrawItem item;
            item.mesh = &cube;
            item.material = &lit;
            item.model = Mat4::TRS(p, Quat::Euler(20, 30, 0), Vec3::One());
            batcher.Add(item);
        }
        batcher.Build();
        return batcher.SceneRect(r);
    };
    DrawBatcher::PixelRect r;
    EXPECT_FALSE(rectFor({}, r)) << "nothing drawn, nothing to smooth";

    const Vec3 at{2.5f, 2.0f, 0};  // up and to the right
    ASSERT_TRUE(rectFor({at}, r));
    // The bounds start inside out, so the first corner replaces all four values.
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const Vec3& corner : cube.Positions()) {
        // The expected box comes from projecting each corner with the camera itself, using the
        // same transform as rectFor; the two must be changed together.
        const Vec3 world = Mat4::TRS(at, Quat::Euler(20, 30, 0), Vec3::One()).MultiplyPoint(corner);
        const Vec3 s = camera.WorldToScreen(world, 320, 240);
        lo[0] = std::min(lo[0], s.x), lo[1] = std::min(lo[1], s.y);
        hi[0] = std::max(hi[0], s.x), hi[1] = std::max(hi[1], s.y);
    }
    EXPECT_LE(r.x0, lo[0]);
    EXPECT_LE(r.y0, lo[1]);
    EXPECT_GE(r.x1, hi[0]);
    EXPECT_GE(r.y1, hi[1]);
    // The rectangle may be padded, but must stay under four times the area of the tight box around
    // the corners.
    EXPECT_LT((r.x1 - r.x0) * (r.y1 - r.y0), 4 * (hi[0] - lo[0]) * (hi[1] - lo[1])) << "little more";
    // 160 and 120 are the middle of the 320x240 viewport; screen y grows upwards here.
    EXPECT_GT(r.x0, 160) << "on the right half";
    EXPECT_GT(r.y0, 120) << "in the upper half";

    // The second cube's centre is only 0.4 in front of the camera at z = -10, too near for its
    // projected corners to bound it, so the whole viewport is expected.
    ASSERT_TRUE(rectFor({at, {0, 0, -9.6f}}, r));
    EXPECT_EQ(r.x1 - r.x0, 320) << "an item at the camera may cover the screen";
    EXPECT_EQ(r.y1 - r.y0, 240);
}

TEST_F(DrawBatcherTest, ItemsOutsideTheViewAreCulled) {
    Begin();
    SubmitCube({0, 0, -20}, &lit);   // behind
    SubmitCube({200, 0, 0}, &lit);   // far to the right
    SubmitCube({0, 0, 2000}, &lit);  // past the far plane
    SubmitCube({0, 0, 5}, &lit);
    const FrameStats s = End();
    EXPECT_EQ(s.culledItems, 3);
    // The one cube left is straight ahead and gives a single face.
    EXPECT_EQ(s.instances, 1);
}

TEST_F(DrawBatcherTest, BatchesSplitByMeshShadingTextureAndBlend) {
    Material unlit;
    unlit.shading = ShadingKind::Unlit;
    Material rainbow;
    rainbow.shading = ShadingKind::Rainbow;
    Material textured;
    textured.texture = std::make_shared<Texture>(2, 2);
    Material faded;
    faded.blend = BlendMode::Transparent;
    Material recoloured = lit;  // a renderer's own copy batches with the original
    recoloured.color = {1, 0, 0};

    Begin(BackdropKind::Gradient);
    // Six materials make five groups, because lit and its recoloured copy differ in colour alone.
    // Each material is used on a cube and on a sphere, which are batched apart.
    for (const Material* m : {&lit, &recoloured, &unlit, &rainbow, &textured, &faded}) {
        SubmitCube({0, 0, 0}, m);
        DrawItem item;
        item.mesh = &sphere;
        item.material = m;
        device.Submit(item);
    }
    const FrameStats s = End();
    // Five material groups, each once for cube faces and once for spheres, plus the backdrop.
    EXPECT_EQ(s.drawCalls, 11);
    const auto meshes = device.Batcher().MeshBatches();
    ASSERT_EQ(meshes.size(), 5u);
    EXPECT_EQ(meshes[0].instances.size(), 2u);
    // The copy is pure red, so its green channel must be zero; the instance order follows the
    // submission order, which puts it second.
    EXPECT_EQ(meshes[0].instances[1].color[1], 0) << "material colour reaches the instance";
    EXPECT_EQ(meshes.back().blend, BlendMode::Transparent) << "transparent batches come last";
}

TEST_F(DrawBatcherTest, TransparentInstancesAreOrderedFarToNear) {
    Material glass;
    glass.blend = BlendMode::Transparent;
    Begin();
    // The depths are submitted neither rising nor falling, so keeping or reversing the order would
    // both fail.
    for (float z : {1.0f, 8.0f, 4.0f}) {
        DrawItem item;
        item.mesh = &sphere;
        item.material = &glass;
        item.model = Mat4::TRS({0, 0, z}, Quat::Identity(), Vec3::One());
        device.Submit(item);
    }
    End();
    const auto& instances = device.Batcher().MeshBatches()[0].instances;
    ASSERT_EQ(instances.size(), 3u);
    // The instance holds the transform as rows of four, so element 11 is the last of the third
    // row, 2 * 4 + 3, the z position.
    EXPECT_EQ(instances[0].rows[11], 8.0f);
    EXPECT_EQ(instances[1].rows[11], 4.0f);
    EXPECT_EQ(instances[2].rows[11], 1.0f);
}

TEST_F(DrawBatcherTest, ScreenQuadsBatchOnlyWhileTheTextureStaysTheSame) {
    Texture atlas(4, 4), icon(4, 4);
    Begin();
    // Only the first two quads are neighbours with the same texture. The later atlas quad may not
    // join them, as it would then be drawn beneath the icon.
    const Texture* sequence[] = {&atlas, &atlas, &icon, &atlas, nullptr};
    for (const Texture* t : sequence) {
        ScreenQuad q;
        q.min = {10, 10};
        q.max = {50, 30};
        q.texture = t;
        device.DrawScreenQuad(q);
    }
    // This quad has no width, so it must add neither a draw call nor triangles: the five real
    // quads account for all ten.
    ScreenQuad empty;
    empty.min = {10, 10};
    empty.max = {10, 30};
    device.DrawScreenQuad(empty);
    const FrameStats s = End();
    EXPECT_EQ(s.drawCalls, 4) << "submission order is kept, so atlas, icon, atlas, plain";
    EXPECT_EQ(s.triangles, 10);
}

TEST_F(DrawBatcherTest, PolylineBecomesARibbonOfTwoTrianglesPerSegment) {
    Begin();
    Polyline line;
    // Four points make three segments and so six triangles. The single point added below has no
    // segment and must add nothing.
    line.points = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}};
    line.width = 0.2f;
    device.DrawPolyline(line);
    Polyline single;
    single.points = {{0, 0, 0}};
    device.DrawPolyline(single);
    const FrameStats s = End();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.triangles, 6);
    // At the first point the ribbon's width lies across the line and across the view.
    const auto v = device.Batcher().LineVertices();
    const Vec3 a{v[0].position[0], v[0].position[1], v[0].position[2]};
    const Vec3 b{v[1].position[0], v[1].position[1], v[1].position[2]};
    EXPECT_NEAR((a - b).Magnitude(), 0.2f, 1e-5f);
    // The first segment runs along (1, 1, 0). A zero dot product with it, and with the direction
    // to the camera below, shows the ribbon is square to both.
    EXPECT_NEAR(Dot(a - b, Vec3{1, 1, 0}), 0.0f, 1e-5f);
    EXPECT_NEAR(Dot(a - b, camera.position - line.points[0]), 0.0f, 1e-5f);
}

TEST_F(DrawBatcherTest, TiledLineTextureRepeatsOncePerWidth) {
    Begin();
    Polyline line;
    line.points = {{0, 0, 0}, {2, 0, 0}};
    line.width = 0.5f;
    line.textureMode = LineTextureMode::Tile;
    device.DrawPolyline(line);
    End();
    float maxU = 0.0f;
    for (const auto& v : device.Batcher().LineVertices()) maxU = std::max(maxU, v.uv[0]);
    EXPECT_FLOAT_EQ(maxU, 4.0f);
}

TEST_F(DrawBatcherTest, ATaperingLineNarrowsFadesAndRepeatsItsTexturePerLocalWidth) {
    Begin();
    Polyline line;
    line.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    line.width = 0.4f;
    // The factors are spread evenly along the line: halfway they give 0.625, and 0.4 * 0.625 =
    // 0.25.
    line.widthCurve = {1.0f, 0.25f};  // 0.4 at the start, 0.25 in the middle, 0.1 at the end
    line.alphaCurve = {1.0f, 1.0f, 0.0f};
    line.textureMode = LineTextureMode::Tile;
    device.DrawPolyline(line);
    End();
    const auto v = device.Batcher().LineVertices();
    // Two segments of two triangles, with no vertices shared: 0 to 5 belong to the first segment
    // and 6 to 11 to the second.
    ASSERT_EQ(v.size(), 12u);
    const auto across = [&](size_t a, size_t b) {
        return (Vec3{v[a].position[0], v[a].position[1], v[a].position[2]} -
                Vec3{v[b].position[0], v[b].position[1], v[b].position[2]})
            .Magnitude();
    };
    EXPECT_NEAR(across(0, 1), 0.4f, 1e-5f) << "full width at the first point";
    // Vertices 2 and 5 are the two sides at the far end of the first segment; 8 and 11 are the
    // same corners of the second, six further on.
    EXPECT_NEAR(across(2, 5), 0.25f, 1e-5f) << "the curve's middle";
    EXPECT_NEAR(across(8, 11), 0.1f, 1e-5f) << "narrow at the end";
    EXPECT_EQ(v[0].color[3], 255);
    EXPECT_EQ(v[6].color[3], 255) << "opaque up to the middle";
    EXPECT_EQ(v[8].color[3], 0) << "faded out at the end";
    // Each segment repeats once per its average width: 1 / 0.325 then 1 / 0.175.
    EXPECT_NEAR(v[2].uv[0], 1.0f / 0.325f, 1e-4f);
    // The second segment carries on from where the first stopped, about 3.08 + 5.71 = 8.79, so the
    // texture does not jump at the joint.
    EXPECT_NEAR(v[8].uv[0], 1.0f / 0.325f + 1.0f / 0.175f, 1e-3f);
}

}  // namespace
}  // namespace engine
