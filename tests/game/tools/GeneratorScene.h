#pragma once
// A headless authoring scene for the voxel tools: a textured source model on
// "OriginalModel", an empty parent for the cells, a generator, and a
// keyboard that tests press.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace ObjectGenerator {
class VoxelModelGenerator;
}

// A triangle mesh with uvs, built face by face in the engine's winding
// (front faces wind so that Cross(b - a, c - a) points inwards).
struct MeshBuilder {
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec2> uvs;
    std::vector<std::uint32_t> indices;
    // A quad a-b-c-d whose Cross(b - a, c - a) points out of its front;
    // `uv` for every corner.
    MeshBuilder& Quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Vec2 uv);
    // An axis-aligned box, one uv for all of it.
    MeshBuilder& Box(engine::Vec3 lo, engine::Vec3 hi, engine::Vec2 uv);
    std::shared_ptr<engine::Mesh> Build() const;
};

class GeneratorScene : public ::testing::Test {
protected:
    GeneratorScene();
    ~GeneratorScene() override;

    // Places the source model, the cell parent and the generator; the
    // generator starts in the next frame. (Not "Setup": the test base keeps
    // that name to catch a misspelt SetUp.)
    ObjectGenerator::VoxelModelGenerator& Place(std::shared_ptr<engine::Mesh> mesh,
                                                std::shared_ptr<engine::Texture> texture,
                                                engine::Vec3 position = {}, float scale = 1.0f, float voxelSize = 1.0f,
                                                int colorLevel = 1);
    // A voxel template like the game's: a unit cube with a box collider, a
    // renderer and two pieces, kept away from rays.
    std::shared_ptr<engine::ObjectTemplate> CellTemplate();
    void Press(engine::Key key);
    void Frame() { engine.RunFrame(1.0f / 60.0f); }
    // Runs steps 1 to 4.
    void RunAllSteps();
    engine::SceneObject& Cells() const { return *_cells; }
    std::vector<engine::SceneObject*> LiveCells() const;

    engine::Engine engine;
    engine::PhysicsWorld physics;
    engine::HeadlessPlatform platform;
    engine::LogCapture log;
    engine::SceneObject* source = nullptr;
    ObjectGenerator::VoxelModelGenerator* generator = nullptr;

private:
    engine::SceneObject* _cells = nullptr;
    std::shared_ptr<engine::ObjectTemplate> _template;
};

// A texture of w x h texels, each from `colors` in row-major order, bottom row first.
std::shared_ptr<engine::Texture> MakeTexture(int w, int h, const std::vector<engine::Color>& colors);
