/*
 * Checks the built-in models as geometry, as painted textures and as files on disk. The shape
 * tests run once for each model that ProceduralModel::All() returns and lean on the helpers in
 * MeshChecks.h. The writer tests send a model through ObjWriter into a temporary folder and read
 * it back with tinyobj and stb_image, so the files are judged by independent readers. The last
 * test compares freshly encoded models with the stored assets and needs VC_ASSETS_DIR.
 */
#include "apps/content-builder/ProceduralModel.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <tiny_obj_loader.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "MeshChecks.h"
#include "apps/content-builder/ObjWriter.h"
#include "engine/core/Log.h"

namespace content {

// Names the model in test names; found by lookup in the model's own namespace.
void PrintTo(const TexturedModel& m, std::ostream* os);
void PrintTo(const TexturedModel& m, std::ostream* os) { *os << m.name; }

namespace {

using engine::Vec3;

class ProceduralModelShape : public ::testing::TestWithParam<TexturedModel> {};

TEST_P(ProceduralModelShape, IsAClosedSurfaceWoundOutward) {
    const MeshData& mesh = GetParam().mesh;
    // The helper returns the fault as text, so comparing with an empty string puts the reason into
    // the failure message.
    EXPECT_EQ(testing::SurfaceFault(mesh), "");
    // A surface turned inside out is still closed and consistently wound, so the check above would
    // pass it. Its signed volume is negative, though, and fails here.
    EXPECT_GT(testing::SignedVolume(mesh), 0.05);
}

TEST_P(ProceduralModelShape, NormalsAgreeWithTheWinding) {
    const MeshData& mesh = GetParam().mesh;
    // The loop below looks up normals with position indices, so it may only run when the two
    // arrays are equally long.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        const Vec3 winding = testing::WindingNormal(mesh, t);
        for (int k = 0; k < 3; ++k) {
            const Vec3& n = mesh.normals[mesh.indices[t * 3 + k]];
            EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
            // The normal only has to lie within 90 degrees of the face's own direction, which
            // leaves room for smoothed normals shared between faces but catches flipped ones.
            EXPECT_GT(engine::Dot(winding, n), 0.0f) << "triangle " << t;
        }
    }
}

TEST_P(ProceduralModelShape, StandsOnTheGroundAboutOneUnitTall) {
    // The box starts from the first vertex rather than from zero, so a model floating above the
    // ground isn't reported as touching it. The mesh must have at least one vertex.
    Vec3 lo = GetParam().mesh.positions[0], hi = lo;
    for (const Vec3& p : GetParam().mesh.positions) {
        lo = engine::Min(lo, p);
        hi = engine::Max(hi, p);
    }
    EXPECT_FLOAT_EQ(lo.y, 0.0f);
    EXPECT_GT(hi.y, 0.8f);
    EXPECT_LT(hi.y, 1.2f);
    // The two bounds cancel when the model is centred on the axis: -0.4 and 0.4 add up to 0, while
    // -0.3 and 0.5 give 0.2 and fail.
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 1e-4f);
    EXPECT_NEAR(lo.z + hi.z, 0.0f, 1e-4f);
}

TEST_P(ProceduralModelShape, IsPaintedInAFewBigPatches) {
    const TexturedModel& model = GetParam();
    ASSERT_EQ(model.mesh.uvs.size(), model.mesh.positions.size());
    for (const engine::Vec2& uv : model.mesh.uvs) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
    EXPECT_EQ(model.texture.Width(), ProceduralModel::kTextureSize);
    EXPECT_EQ(model.texture.Height(), ProceduralModel::kTextureSize);
    std::set<std::uint32_t> colours;
    const std::vector<std::uint8_t>& px = model.texture.Pixels();
    // Packs red, green and blue into one number, so (1, 2, 3) becomes 0x010203. The step of 4
    // passes over alpha, which isn't counted as a colour.
    for (std::size_t i = 0; i < px.size(); i += 4) colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    EXPECT_GE(colours.size(), 3u);
    EXPECT_LE(colours.size(), 7u);
}

// The model name becomes the test name as it stands, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Models, ProceduralModelShape, ::testing::ValuesIn(ProceduralModel::All()),
                         [](const auto& info) { return info.param.name; });

TEST(ProceduralModel, NamesAreDistinct) {
    std::set<std::string> names;
    for (const TexturedModel& m : ProceduralModel::All()) names.insert(m.name);
    // The name is also the stem of the written files, so two models sharing one would overwrite
    // each other.
    EXPECT_EQ(names.size(), ProceduralModel::All().size());
}

class ObjWriterFiles : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("vc-content-obj-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // Clears leftovers under the same name but doesn't create the folder: the writer is
        // expected to make it.
        std::filesystem::remove_all(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::filesystem::path _dir;
};

TEST_F(ObjWriterFiles, OtherReadersLoadWhatItWrites) {
    const TexturedModel model = ProceduralModel::Mushroom();
    ASSERT_TRUE(ObjWriter::Write(model, _dir));

    tinyobj::ObjReaderConfig config;
    // With triangulation on, the reader would split larger polygons itself, and the index count
    // would no longer show what the file holds.
    config.triangulate = false;
    config.mtl_search_path = _dir.string();
    tinyobj::ObjReader reader;
    ASSERT_TRUE(reader.ParseFromFile((_dir / "Mushroom.obj").string(), config)) << reader.Error();
    // The reader keeps flat arrays of floats, three for each position and two for each uv. Equal
    // sizes show that no vertex was merged or dropped on the way.
    EXPECT_EQ(reader.GetAttrib().vertices.size(), model.mesh.positions.size() * 3);
    EXPECT_EQ(reader.GetAttrib().texcoords.size(), model.mesh.uvs.size() * 2);
    ASSERT_EQ(reader.GetShapes().size(), 1u);
    EXPECT_EQ(reader.GetShapes()[0].mesh.indices.size(), model.mesh.indices.size());
    // Index 5 is the last corner of the second triangle. OBJ counts from one and the reader
    // converts back to zero, so the values compare directly.
    EXPECT_EQ(reader.GetShapes()[0].mesh.indices[5].vertex_index, static_cast<int>(model.mesh.indices[5]));
    ASSERT_EQ(reader.GetMaterials().size(), 1u);
    EXPECT_EQ(reader.GetMaterials()[0].diffuse_texname, "Mushroom.png");

    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file stores, to match the four bytes per pixel of
    // Pixels().
    unsigned char* pixels = stbi_load((_dir / "Mushroom.png").string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, model.texture.Width());
    EXPECT_EQ(h, model.texture.Height());
    EXPECT_TRUE(std::equal(model.texture.Pixels().begin(), model.texture.Pixels().end(), pixels));
    stbi_image_free(pixels);
}

TEST_F(ObjWriterFiles, AnUnwritableFolderIsAnError) {
    engine::LogCapture log;
    std::filesystem::create_directories(_dir);
    // The temporary stream closes at the end of the statement, so a regular file is in place
    // before Write tries to make a folder beneath it.
    std::ofstream(_dir / "blocker") << "a file where the folder should be";
    EXPECT_FALSE(ObjWriter::Write(ProceduralModel::House(), _dir / "blocker" / "models"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "can't make folder"));
}

TEST(ObjWriter, FacesCountFromOneAndNameTheirMaterial) {
    TexturedModel model{"Tri", {}, Image(1, 1)};
    // The z of the last vertex is negative zero, which ordinary formatting prints as "-0". The
    // same model would then differ as text over a sign that means nothing.
    model.mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, -0.0f}};
    model.mesh.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    model.mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
    model.mesh.indices = {0, 1, 2};
    const std::string obj = ObjWriter::EncodeObj(model);
    EXPECT_NE(obj.find("mtllib Tri.mtl\n"), std::string::npos);
    EXPECT_NE(obj.find("v 0 1 0\n"), std::string::npos) << "no negative zero";
    EXPECT_NE(obj.find("usemtl Tri\n"), std::string::npos);
    EXPECT_NE(obj.find("f 1/1/1 2/2/2 3/3/3\n"), std::string::npos);
    EXPECT_NE(ObjWriter::EncodeMtl(model).find("map_Kd Tri.png\n"), std::string::npos);
}

// The committed models are this generator's output; a change to a model must
// come with regenerated files (content-models).
TEST(ProceduralModel, CommittedAssetsAreTheGeneratorsOutput) {
    const char* assets = std::getenv("VC_ASSETS_DIR");
    if (assets == nullptr) GTEST_SKIP() << "VC_ASSETS_DIR is not set";
    for (const TexturedModel& model : ProceduralModel::All()) {
        const std::filesystem::path path = std::filesystem::path(assets) / "Models" / (model.name + ".obj");
        // Binary mode keeps line endings as stored, so the comparison is byte for byte. The PNG
        // below is only checked for existence.
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << path;
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_EQ(text.str(), ObjWriter::EncodeObj(model)) << path;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(assets) / "Models" / (model.name + ".png")));
    }
}

}  // namespace
}  // namespace content
