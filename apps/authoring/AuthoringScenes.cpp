/*
 * Builds the objects for the three authoring modes in the running engine: a camera with a light, a
 * status panel, the thing to work on, and one object that carries the director. The generator and
 * editor builders return false with an error text when their input cannot be used, while the
 * effects builder needs no input files of its own and always succeeds. The pointers handed back in
 * AuthoringScene refer to components that the engine's objects own, so the caller must not delete
 * them.
 */
#include "apps/authoring/AuthoringScenes.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "apps/authoring/AuthoringDirector.h"
#include "apps/authoring/OrbitCamera.h"
#include "apps/voxel-tools/CellTemplate.h"
#include "apps/voxel-tools/SourceModel.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/effects/Boom.h"
#include "game/effects/Burst.h"
#include "game/effects/EffectChanger.h"
#include "game/effects/TestCube.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/Voxel.h"
#include "game/objecteditor/ObjectEditor.h"
#include "game/objectgenerator/VoxelModelGenerator.h"

using namespace engine;

namespace {

// The distance grows with the size but never falls below 4: a size of 16 gives 38.4, while a size
// of 1 would give 2.4 and gets 4. Apply places the camera from the fields as they are now, so a
// caller that changes them afterwards has to call it again.
OrbitCamera& CameraAndLight(Vec3 pivot, float size) {
    Engine& engine = Engine::Get();
    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 45;
    camera.backgroundBottom = Color(1.0f, 0.89f, 0.76f);
    camera.backgroundTop = Color(0.43f, 0.78f, 1.0f);
    camera.farPlane = 2000;
    auto& orbit = cameraObject.AddComponent<OrbitCamera>();
    orbit.pivot = pivot;
    orbit.distance = std::max(4.0f, size * 2.4f);
    orbit.Apply();
    SceneObject& light = engine.CreateObject("Directional Light");
    light.SetLocalRotation(Quat::Euler(48, -35, 0));
    light.AddComponent<Light>();
    return orbit;
}

// Nests a status label in a panel on a canvas and returns only the text, which the director
// rewrites each frame.
Text& Hud() {
    Engine& engine = Engine::Get();
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();
    SceneObject& panel = engine.CreateObject("Panel", &canvas);
    auto& rect = panel.AddComponent<RectTransform>();
    rect.anchorMin = {0.5f, 1};
    rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, -48};
    rect.sizeDelta = {984, 380};
    auto& image = panel.AddComponent<Image>();
    image.color = Color(0.17f, 0.18f, 0.26f, 0.88f);
    image.SetRounded(36, 6, Color(1, 1, 1, 0.25f));
    image.raycastTarget = false;
    SceneObject& label = engine.CreateObject("Status", &panel);
    auto& lr = label.AddComponent<RectTransform>();
    lr.Stretch();
    lr.sizeDelta = {-48, -24};
    auto& text = label.AddComponent<Text>();
    text.fontSize = 40;
    text.color = Color(1, 1, 1);
    text.outlineWidth = 3;
    text.outlineColor = Color(0.11f, 0.11f, 0.18f, 0.8f);
    return text;
}

}  // namespace

// Every check that can fail comes before the first CreateObject, so a failure leaves no half-built
// scene in the engine.
bool AuthoringScenes::BuildGenerator(const AuthoringOptions& o, AuthoringScene& out, std::string& error) {
    VoxelTools::SourceModel source;
    if (!VoxelTools::SourceModelLoader::Load(o.model, source, error)) return false;
    auto gameVoxel = Resources::Load<ObjectTemplate>("Templates/Voxel");
    if (!gameVoxel) {
        error = "the voxel template \"Templates/Voxel\" is missing from " + Resources::Root().string();
        return false;
    }
    Engine& engine = Engine::Get();
    const Vec3 size = source.mesh->LocalBounds().Size();
    const float longest = std::max({size.x, size.y, size.z});
    // Written as a negated comparison so that NaN is refused along with zero; the scale below
    // divides by this length.
    if (!(longest > 0.0f)) {
        error = "the model file '" + o.model + "' has no extent";
        return false;
    }
    // The generator's moves and colour rays are in world units: the model is
    // scaled so that the wanted cells fit, the generator stays at scale 1.
    const float scale = static_cast<float>(o.cells) * o.voxelSize / longest;

    SceneObject& model = engine.CreateObject("OriginalModel");
    model.SetLayer(Layers::NameToLayer("OriginalModel"));
    // For example, 16 cells of size 0.5 on a model 4 units long give a scale of 16 * 0.5 / 4 = 2.
    // The model then measures 8 units, which is exactly 16 cells.
    model.SetLocalScale({scale, scale, scale});
    auto& renderer = model.AddComponent<MeshRenderer>();
    renderer.mesh = source.mesh;
    auto material = std::make_shared<Material>();
    material->texture = source.texture;
    renderer.SetSharedMaterial(material);
    model.AddComponent<MeshCollider>().SetMesh(source.mesh);
    // The cells get a parent of their own, not the source model, whose scale they would otherwise
    // inherit.
    SceneObject& cells = engine.CreateObject("VoxelModel");

    SceneObject& tool = engine.CreateObject("Generator");
    auto& generator = tool.AddComponent<ObjectGenerator::VoxelModelGenerator>();
    generator.original = model;
    generator.voxelModel = cells;
    // The generator works with a cell template made from the game's voxel, while the director
    // below keeps the game's own template for saving.
    generator.voxelPrefab = VoxelTools::MakeCellTemplate(*gameVoxel);
    generator.voxelSize = o.voxelSize;
    generator.voxelSensitivity = o.sensitivity;
    generator.colorLevel = o.colorLevel;

    auto& director = tool.AddComponent<AuthoringDirector>();
    director.generator = generator;
    director.source = model;
    director.model = cells;
    director.gameVoxel = gameVoxel;
    director.out = o.out;
    // Only the file name without its extension is kept: "models/cup.obj" saves a target named
    // "cup".
    director.name = std::filesystem::path(o.model).stem().string();
    director.from = o.from;
    director.to = o.to;
    char note[160];
    // snprintf cuts the text at the buffer's size and still terminates it, so a long number cannot
    // overrun the note.
    std::snprintf(note, sizeof note, "model scaled x%.3g: %d cells of %g along its longest side", scale, o.cells,
                  o.voxelSize);
    director.scaleNote = note;
    director.hud = Hud();
    // These bounds are in world units and read after scaling, so the camera's distance follows the
    // size on screen and not the size in the file.
    const Bounds b = renderer.WorldBounds();
    out.director = &director;
    out.orbit = &CameraAndLight(b.Center(), std::max({b.Size().x, b.Size().y, b.Size().z}));
    return true;
}

bool AuthoringScenes::BuildEditor(const AuthoringOptions& o, AuthoringScene& out, std::string& error) {
    auto target = Resources::Load<ObjectTemplate>(o.target);
    if (!target) {
        error = "the target \"" + o.target + "\" is missing or malformed under " + Resources::Root().string();
        return false;
    }
    auto gameVoxel = Resources::Load<ObjectTemplate>("Templates/Voxel");
    Engine& engine = Engine::Get();
    SceneObject& instance = target->Instantiate();
    // The Enemy must sit on the root, where Finished looks for it too.
    Enemy* enemy = instance.GetComponent<Enemy>();
    if (!enemy) {
        error = "\"" + o.target + "\" is not a voxel target (its root has no Enemy)";
        // The instance is already in the engine by now, so it has to be destroyed before the
        // failure is returned.
        instance.Destroy();
        return false;
    }
    SceneObject& tool = engine.CreateObject("ObjectEditor");
    auto& editor = tool.AddComponent<ObjectEditor>();
    editor.enemyObject = *enemy;
    editor.from = o.from;
    editor.to = o.to;
    auto& director = tool.AddComponent<AuthoringDirector>();
    director.editor = editor;
    // The instance is its own model here, with neither generator nor source set, so the director
    // starts in its editing state.
    director.model = instance;
    director.gameVoxel = gameVoxel;
    director.out = o.out;
    director.name = instance.Name();
    director.hud = Hud();
    Bounds b;
    // Only the voxels' centres are collected, so the box misses their outer halves. The 1 added
    // below makes up for that with voxels one unit wide: centres from -2 to 2 span 4, and the row
    // is 5 wide.
    for (int i = 0; i < instance.ChildCount(); ++i) b.Encapsulate(instance.Child(i).Position());
    out.director = &director;
    out.orbit = &CameraAndLight(b.Center(), std::max({b.Size().x, b.Size().y, b.Size().z}) + 1);
    return true;
}

bool AuthoringScenes::BuildEffects(AuthoringScene& out) {
    Engine& engine = Engine::Get();
    auto cube = std::make_shared<Mesh>(Mesh::Cube());
    // Prepares a system that stays quiet until something plays it: no looping, no start on
    // activation and a steady rate of zero. What it then emits is a single burst of `count` cubes
    // at time 0.
    const auto particles = [](SceneObject& o, Color a, Color b, int count) -> ParticleSystem& {
        auto& p = o.AddComponent<ParticleSystem>();
        p.looping = false;
        p.playOnActivate = false;
        p.Stop();
        p.emissionRate = 0;
        p.duration = 1.0f;
        p.AddBurst(0, count);
        p.shape = ParticleShapeKind::Sphere;
        p.startLifetimeMin = 0.5f;
        p.startLifetimeMax = 1.0f;
        p.startSpeedMin = 2.5f;
        p.startSpeedMax = 6.0f;
        p.startSizeMin = 0.12f;
        p.startSizeMax = 0.25f;
        p.gravityModifier = 0.6f;
        p.renderMode = ParticleRenderMode::Cube;
        p.startColor = a;
        p.startColorB = b;
        return p;
    };
    // The blocks share one cube mesh, but each gets a new material, so recolouring one leaves the
    // others as they are.
    const auto block = [&](const char* name, Vec3 position, Color color) -> SceneObject& {
        SceneObject& o = engine.CreateObject(name);
        o.SetLocalPosition(position);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = cube;
        r.SetSharedMaterial(std::make_shared<Material>());
        r.GetMaterial().color = color;
        o.AddComponent<MeshCollider>().SetMesh(cube);
        return o;
    };
    engine.CreateObject("Effects").AddComponent<EffectChanger>();
    SceneObject& burst = block("Burst", {-2.5f, 0, 0}, Color(1, 0.35f, 0.3f));
    ParticleSystem& main = particles(burst, Color(1, 0.35f, 0.3f), Color(1, 0.85f, 0.2f), 40);
    // The two sub-emitters stand above the block at heights 0.8 and 1.4. They are children of it,
    // so they move along with it.
    for (int i = 0; i < 2; ++i) {
        SceneObject& sub = engine.CreateObject(i ? "SubB" : "SubA", &burst);
        sub.SetLocalPosition({0, 0.8f + 0.6f * i, 0});
        main.subEmitters.push_back(particles(sub, Color(1, 1, 1), Color(1, 0.6f, 0.8f), 20));
    }
    burst.AddComponent<Burst>();
    SceneObject& testCube = block("TestCube", {0, 0, 0}, Color(0.3f, 0.6f, 1));
    particles(testCube, Color(0.3f, 0.6f, 1), Color(0.6f, 0.9f, 1), 40);
    testCube.AddComponent<TestCube>();
    // Boom: its parts fly apart from the crate's centre as soon as it is shown (B).
    SceneObject& crate = engine.CreateObject("Crate");
    crate.SetLocalPosition({2.5f, 0, 0});
    // Nine parts form a flat 3 by 3 square. Their centres are 0.34 apart and their scale is 0.32,
    // which leaves a gap of 0.02 between unit cubes. Red rises by column from 0.3 through 0.5 to
    // 0.7.
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) {
            SceneObject& part = engine.CreateObject("Part", &crate);
            part.SetLocalPosition({x * 0.34f, y * 0.34f, 0});
            part.SetLocalScale({0.32f, 0.32f, 0.32f});
            auto& r = part.AddComponent<MeshRenderer>();
            r.mesh = cube;
            r.SetSharedMaterial(std::make_shared<Material>());
            r.GetMaterial().color = Color(0.3f + 0.2f * (x + 1), 0.8f, 0.35f);
            part.AddComponent<Boom>();
        }
    // Switched off only once all parts are in place; the director's B key switches it on again.
    crate.SetActive(false);
    SceneObject& tool = engine.CreateObject("Director");
    // This director gets no model, so its click, drop and save actions find nothing to work on and
    // decline.
    auto& director = tool.AddComponent<AuthoringDirector>();
    director.boom = crate;
    director.hud = Hud();
    out.director = &director;
    out.orbit = &CameraAndLight({0, 0, 0}, 7.0f);
    // CameraAndLight has already placed the camera with the default angles, so the new ones need a
    // second Apply. The size of 7 put it 16.8 units away.
    out.orbit->pitch = 12;
    out.orbit->yaw = 0;
    out.orbit->Apply();
    return true;
}
