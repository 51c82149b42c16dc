/*
 * Loads the engine's own asset types through the standard loaders: first the project's built
 * files, where they exist, then small material and mesh files written for the test. The fixture
 * registers the loaders, and a TempAssets object redirects Resources to its own folder for as long
 * as it lives.
 */
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

class StandardLoadersTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterStandardLoaders(); }
};

TEST_F(StandardLoadersTest, TheProjectsOwnAssetsLoadByResourcePath) {
    Resources::SetRoot({});  // the source tree's assets/
    // Skips and does not fail where the files are absent, since they are generated by a separate
    // tool.
    if (!Resources::FindFile("Audios/hit", {".wav"}) || !Resources::FindFile("Models/Barrel", {".obj"}))
        GTEST_SKIP() << "the content builder's output is not in " << Resources::Root();
    auto clip = Resources::Load<AudioClip>("Audios/hit");
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->SampleCount(), 0);
    auto mesh = Resources::Load<Mesh>("Models/Barrel");
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->TriangleCount(), 0u);
    // The same path gave the mesh above; the type asked for decides what is loaded.
    auto texture = Resources::Load<Texture>("Models/Barrel");
    ASSERT_NE(texture, nullptr);
    EXPECT_GT(texture->Width(), 1);
}

TEST_F(StandardLoadersTest, MaterialsAndBuiltInMeshesReadFromTheirFiles) {
    test::TempAssets assets;
    assets.Write("Materials/Rainbow.material", R"({"color": [1, 0.5, 0, 1], "shading": "rainbow", "transparent": true})");
    assets.Write("Meshes/Cube.mesh", R"({"builtin": "cube"})");
    auto m = Resources::Load<Material>("Materials/Rainbow");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(m->shading, ShadingKind::Rainbow);
    EXPECT_EQ(m->blend, BlendMode::Transparent);
    EXPECT_EQ(m->ResourcePath(), "Materials/Rainbow");
    auto cube = Resources::Load<Mesh>("Meshes/Cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->Shape(), MeshShape::UnitCube);
    // A collider asks for the triangles alone and shares the renderer's mesh.
    EXPECT_EQ(Resources::Load<MeshGeometry>("Meshes/Cube").get(), cube.get());
}

TEST_F(StandardLoadersTest, AFaultyMaterialNamesItsLine) {
    test::TempAssets assets;
    assets.Write("Materials/Bad.material", "{\n  \"color\": [1, 1, 1],\n  \"shading\": \"shiny\"\n}\n");
    LogCapture log;
    EXPECT_EQ(Resources::Load<Material>("Materials/Bad"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Materials/Bad.material:3: /shading: \"shading\" must be"));
}

}  // namespace
