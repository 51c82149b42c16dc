/*
 * Builds the scene in which the voxel model generator is tested: a source model with mesh, texture
 * and collider, an empty parent for the cells, and the generator that links them. MeshBuilder and
 * MakeTexture produce the source from code, Place assembles the scene, and Press or RunAllSteps
 * drive the generator through simulated key presses. LiveCells then reads the result. Place must
 * come before LiveCells, which reads the parent that Place creates.
 */
#include "GeneratorScene.h"

#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameComponents.h"
#include "game/objectgenerator/VoxelModelGenerator.h"

using namespace engine;

MeshBuilder& MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uv) {
    // Taken before the corners are added, so the indices point at this quad's own four vertices. A
    // second quad starts at 4 and gets 4, 6, 5 and 4, 7, 6.
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        positions.push_back(p);
        uvs.push_back(uv);
    }
    // Counter-clockwise from the front in these corner lists: reverse for the engine.
    for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) indices.push_back(base + i);
    return *this;
}

// Takes the lowest corner l and the highest corner h. The faces share no vertices, so a box adds
// 24 vertices and 36 indices, all with the same uv and therefore one texture colour.
MeshBuilder& MeshBuilder::Box(Vec3 l, Vec3 h, Vec2 uv) {
    Quad({l.x, h.y, l.z}, {l.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, l.z}, uv);  // top
    Quad({l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}, uv);  // bottom
    Quad({l.x, l.y, l.z}, {l.x, l.y, h.z}, {l.x, h.y, h.z}, {l.x, h.y, l.z}, uv);  // left
    Quad({h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z}, uv);  // right
    Quad({l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}, uv);  // forward (+z)
    Quad({l.x, l.y, l.z}, {l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, l.y, l.z}, uv);  // back (-z)
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build() const {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetData(positions, {}, uvs, indices);
    return mesh;
}

// Colours are taken row by row and start again when the list runs out, so a single entry fills the
// texture and two entries on an even width give vertical stripes. The list must not be empty,
// because its size is the divisor.
std::shared_ptr<Texture> MakeTexture(int w, int h, const std::vector<Color>& colors) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, colors[static_cast<size_t>(y * w + x) % colors.size()]);
    return t;
}

GeneratorScene::GeneratorScene() : physics(engine) {
    Log::SetStderrLevel(LogLevel::Error);
    Resources::SetRoot({});  // the source tree's assets/
    RegisterStandardLoaders();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterGameComponents();
    // Input keeps a raw pointer to this member, which is why the destructor withdraws it.
    Input::SetPlatform(&platform);
}

GeneratorScene::~GeneratorScene() {
    engine.Clear();
    Input::SetPlatform(nullptr);
}

std::shared_ptr<ObjectTemplate> GeneratorScene::CellTemplate() {
    // The template is built on first use and then shared by later calls.
    if (_template) return _template;
    const ComponentType& renderer = RegisterComponent<MeshRenderer>();
    TemplateNode cell;
    cell.name = "Voxel";
    cell.layer = Layers::kIgnoreRaycast;
    // The mesh is named by asset path, so the loaders and the asset root from the constructor must
    // be set before it can be resolved.
    cell.components.push_back({&renderer, {{renderer.FindField("mesh"), FieldValue(AssetPath{"Meshes/Cube"})}}});
    cell.components.push_back({&RegisterComponent<BoxCollider>(), {}});
    for (const char* name : {"Cube_cell", "Cube_cell.001"}) {
        TemplateNode piece;
        piece.name = name;
        piece.layer = Layers::kIgnoreRaycast;
        piece.scale = {0.5f, 0.5f, 0.5f};
        piece.components.push_back({&renderer, {{renderer.FindField("mesh"), FieldValue(AssetPath{"Meshes/Cube"})}}});
        cell.children.push_back(piece);
    }
    _template = std::make_shared<ObjectTemplate>(cell);
    return _template;
}

ObjectGenerator::VoxelModelGenerator& GeneratorScene::Place(std::shared_ptr<Mesh> mesh, std::shared_ptr<Texture> texture,
                                                            Vec3 position, float scale, float voxelSize, int colorLevel) {
    SceneObject& model = engine.CreateObject("Model");
    model.SetLayer(Layers::NameToLayer("OriginalModel"));
    model.SetLocalPosition(position);
    model.SetLocalScale({scale, scale, scale});
    auto& r = model.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    auto material = std::make_shared<Material>();
    material->texture = std::move(texture);
    r.SetSharedMaterial(material);
    // The collider gets the same mesh as the renderer, so the surface that rays meet matches the
    // one that is drawn.
    model.AddComponent<MeshCollider>().SetMesh(mesh);
    source = &model;
    _cells = &engine.CreateObject("VoxelModel");
    SceneObject& tool = engine.CreateObject("Generator");
    generator = &tool.AddComponent<ObjectGenerator::VoxelModelGenerator>();
    // The fields are filled before the frame below, because the generator starts in that frame and
    // must find its model, parent and prefab.
    generator->original = model;
    generator->voxelModel = *_cells;
    generator->voxelPrefab = CellTemplate();
    generator->voxelSize = voxelSize;
    generator->colorLevel = colorLevel;
    Frame();  // the generator starts
    return *generator;
}

void GeneratorScene::Press(Key key) {
    platform.PressKey(key);
    std::vector<InputEvent> events;
    // Polling is what makes the queued key press take effect; the collected events themselves are
    // not used.
    platform.PollEvents(events);
    Frame();
    platform.PollEvents(events);  // the key is down for one frame only
}

void GeneratorScene::RunAllSteps() {
    // Each press has its own frame, so the generator sees four separate key presses and not one
    // held key.
    for (int i = 0; i < 4; ++i) Press(Key::Return);
    Frame();
}

std::vector<SceneObject*> GeneratorScene::LiveCells() const {
    std::vector<SceneObject*> out;
    for (int i = 0; i < _cells->ChildCount(); ++i)
        if (!_cells->Child(i).IsDestroyPending()) out.push_back(&_cells->Child(i));
    return out;
}
