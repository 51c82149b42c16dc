// Reading a textured source model, and what bad files give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apps/voxel-tools/SourceModel.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/WritePng.h"

namespace fs = std::filesystem;
using VoxelTools::SourceModel;
using VoxelTools::SourceModelLoader;

namespace {

// A complete model in the smallest form: three corners, counter-clockwise seen from +z, each with
// a uv, and a material looked up in m.mtl. Tests make it good or bad by what they put beside it.
const char* const kTriangle =
    "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl m\nf 1/1 2/2 3/3\n";

class SourceFiles : public ::testing::Test {
protected:
    // The test name keeps the folders of different tests apart. In a parameterised test that name
    // contains a slash, so the path gains a level, which create_directories makes as well.
    SourceFiles() : dir(fs::temp_directory_path() / ("vc_source_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(dir);
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
    }
    ~SourceFiles() override { fs::remove_all(dir); }
    fs::path Write(const std::string& name, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the loader
        // sees the whole file.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    void GoodTexture(const std::string& name) {
        // Two by two pixels with four channels are 16 bytes, all set to 200.
        std::vector<std::uint8_t> px(4 * 4, 200);
        engine::WritePng((dir / name).string(), 2, 2, px);
    }
    fs::path dir;
};

}  // namespace

TEST_F(SourceFiles, ReadsMeshAndTextureAndTurnsTheFacesForTheEngine) {
    const fs::path obj = Write("m.obj", kTriangle);
    Write("m.mtl", "newmtl m\nmap_Kd skin.png\n");
    GoodTexture("skin.png");
    SourceModel m;
    std::string error;
    ASSERT_TRUE(SourceModelLoader::Load(obj, m, error)) << error;
    // The material names only "skin.png", so the path has to be resolved against the model's
    // folder, not the working directory.
    EXPECT_EQ(m.texturePath, dir / "skin.png");
    ASSERT_EQ(m.mesh->TriangleCount(), 1u);
    const auto& p = m.mesh->Positions();
    const auto& i = m.mesh->Indices();
    // Counter-clockwise from +z in the file: the engine's front face looks towards +z.
    EXPECT_LT(engine::Cross(p[i[1]] - p[i[0]], p[i[2]] - p[i[0]]).z, 0.0f);
}

// Describes the files to lay out for one failing load and a piece of the message it must give. A
// null pointer means the file isn't written.
struct BadCase {
    const char* why;
    const char* obj;  // nullptr: no file at all
    const char* mtl;
    bool texture;      // a good skin.png beside it
    const char* textureText;  // else this text as skin.png (nullptr: none)
    const char* expected;
};

class BadSources : public SourceFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSources, AreRefusedWithTheFileAndTheProblemNamed) {
    const BadCase& c = GetParam();
    if (c.obj) Write("m.obj", c.obj);
    if (c.mtl) Write("m.mtl", c.mtl);
    if (c.texture) GoodTexture("skin.png");
    if (c.textureText) Write("skin.png", c.textureText);
    SourceModel m;
    std::string error;
    EXPECT_FALSE(SourceModelLoader::Load(dir / "m.obj", m, error)) << c.why;
    // The message must name the OBJ even when the material or the texture is at fault, since that
    // is the file the user asked for.
    EXPECT_NE(error.find((dir / "m.obj").string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.why << ": " << error;
    // A refused load must leave the caller's model without a mesh.
    EXPECT_EQ(m.mesh, nullptr);
}

// Each case should fail for one reason only. The one without texture coordinates therefore has a
// proper material and image, and the two texture cases use the good triangle. Tests are named by
// index because the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSources,
    ::testing::Values(
        BadCase{"missing", nullptr, nullptr, false, nullptr, "does not exist"},
        BadCase{"malformed", "v 0 0\nf 1 2 9\n", nullptr, true, nullptr, "not a readable OBJ"},
        BadCase{"no texture coordinates", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "newmtl m\nmap_Kd skin.png\n",
                true, nullptr, "no texture coordinates"},
        BadCase{"texture missing", kTriangle, "newmtl m\nmap_Kd skin.png\n", false, nullptr, "names no texture that exists"},
        BadCase{"texture unreadable", kTriangle, "newmtl m\nmap_Kd skin.png\n", false, "not a png", "not a readable image"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::to_string(info.index); });
