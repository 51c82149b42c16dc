#include "apps/content-builder/CannonContent.h"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "apps/content-builder/AimDots.h"
#include "apps/content-builder/CannonModel.h"
#include "apps/content-builder/ContentFiles.h"
#include "apps/content-builder/ObjWriter.h"
#include "engine/assets/TemplateWriter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "game/ui/Joystick.h"

namespace content {

namespace {

using namespace engine;
namespace fs = std::filesystem;
constexpr auto& Write = ContentFiles::WriteText;
constexpr auto& With = ContentFiles::With;

// A ball a little wider than the drawn mouth, resting mostly out of it so it shows from behind.
constexpr float kBallRadius = 0.24f;
constexpr float kWaitingBallHeight = 1.0f;

FieldValue Asset(const char* path) { return FieldValue(AssetPath{path}); }

// The mesh without a material library: the game's material paints it.
std::string PlainObj(const TexturedModel& model) {
    // Works on the finished OBJ text, dropping the lines that name a material file or select a
    // material; geometry lines pass unchanged.
    const std::string obj = ObjWriter::EncodeObj(model);
    std::string plain;
    for (size_t start = 0; start < obj.size();) {
        size_t end = obj.find('\n', start);
        // A last line without a newline ends at the end of the text; start then passes obj.size()
        // and the loop stops.
        if (end == std::string::npos) end = obj.size();
        const std::string line = obj.substr(start, end - start);
        // rfind with position 0 matches only at the start of the line, so the same words further
        // along don't count.
        if (line.rfind("mtllib", 0) != 0 && line.rfind("usemtl", 0) != 0) plain += line + "\n";
        start = end + 1;
    }
    return plain;
}

ObjectTemplate BallTemplate() {
    TemplateNode ball;
    ball.name = "Cannonball";
    const float d = kBallRadius * 2.0f;
    ball.scale = {d, d, d};
    ball.components.push_back(With(RegisterComponent<MeshRenderer>(),
                                   {{"mesh", Asset("Meshes/Sphere")}, {"material", Asset("Materials/Cannonball")}}));
    // The ball's side of the contact is the trigger; voxels stay solid for the preview's rays.
    ball.components.push_back(
        With(RegisterComponent<SphereCollider>(), {{"isTrigger", FieldValue(true)}, {"radius", FieldValue(0.5f)}}));
    // Held still at the barrel until the launch frees it.
    ball.components.push_back(
        With(RegisterComponent<RigidBody>(), {{"mass", FieldValue(1.0f)}, {"isKinematic", FieldValue(true)}}));
    ball.components.push_back(With(RegisterComponent<Cannonball>(), {}));
    // The colour aid's mark, facing the camera behind the cannon, just in
    // front of the ball; shown and given its symbol by the ball.
    TemplateNode mark;
    mark.name = "Mark";
    mark.active = false;
    mark.position = {0.0f, 0.1f, -0.54f};
    mark.scale = {0.62f, 0.62f, 0.62f};
    mark.components.push_back(With(RegisterComponent<MeshRenderer>(),
                                   {{"mesh", Asset("Meshes/Quad")}, {"material", Asset("Materials/BallMark")}}));
    ball.children.push_back(mark);
    return ObjectTemplate(ball);
}

ObjectTemplate CannonTemplate() {
    TemplateNode cannon;
    cannon.name = "Cannon";
    // The waiting ball, where shots start: low enough that the camera sees it
    // near the bottom fifth of the column (canvas y about 420 of 1920).
    Vec3 barrel = CannonModel::MuzzleCentre() + CannonModel::BarrelDirection() * 0.32f;
    barrel.y = kWaitingBallHeight;
    cannon.components.push_back(With(RegisterComponent<Cannon>(),
                                     {{"cameraOffset", FieldValue(Vec3{0.0f, 3.6f, -6.0f})},
                                      {"barrelOffset", FieldValue(barrel)},
                                      {"cannonballOriginal", Asset("Templates/Cannonball")}}));
    // The shot and the miss sound from here: the ball is gone by the time it misses.
    cannon.components.push_back(With(RegisterComponent<AudioSource>(), {{"volume", FieldValue(0.8f)}}));
    // The model is drawn smaller about the waiting ball, so carriage and wheels
    // stand clear of the banner's strip under it.
    TemplateNode model;
    model.name = "Model";
    const float s = CannonModel::kDrawnScale;
    model.scale = {s, s, s};
    // The ball's back dips into the bore while its middle stays in sight over the lip.
    constexpr float kBallOut = kBallRadius * 0.87f;
    model.position = barrel - CannonModel::BarrelDirection() * kBallOut - CannonModel::MuzzleCentre() * s;
    model.components.push_back(With(RegisterComponent<MeshRenderer>(),
                                    {{"mesh", Asset("Meshes/Cannon")}, {"material", Asset("Materials/Cannon")}}));
    cannon.children.push_back(model);
    return ObjectTemplate(cannon);
}

ObjectTemplate JoystickTemplate() {
    TemplateNode aim;
    aim.name = "Joystick";
    // Everything below the top bar catches the pointer through a clear image.
    aim.components.push_back(With(RegisterComponent<RectTransform>(), {{"anchorMin", FieldValue(Vec2{0, 0})},
                                                                       {"anchorMax", FieldValue(Vec2{1, 1})},
                                                                       {"pivot", FieldValue(Vec2{0.5f, 0})},
                                                                       {"anchoredPosition", FieldValue(Vec2{0, 0})},
                                                                       {"sizeDelta", FieldValue(Vec2{0, -160})}}));
    aim.components.push_back(With(RegisterComponent<engine::Image>(),
                                  {{"color", FieldValue(Color(1, 1, 1, 0))}, {"raycastTarget", FieldValue(true)}}));
    // Dots in the ball's colour, narrowing from the ball and fading at the far end.
    aim.components.push_back(With(RegisterComponent<LineRenderer>(),
                                  {{"width", FieldValue(0.34f)},
                                   {"color", FieldValue(Color::White())},
                                   {"textureMode", FieldValue(static_cast<int>(LineTextureMode::Tile))},
                                   {"texture", Asset("Textures/AimDots")},
                                   {"widthCurve", FieldValue::List({1.0f, 0.35f})},
                                   {"alphaCurve", FieldValue::List({1.0f, 1.0f, 0.3f})}}));
    aim.components.push_back(With(RegisterComponent<Joystick>(), {}));
    // White cores with a dark rim over the coloured dots, on the same points.
    TemplateNode cores;
    cores.name = "Cores";
    cores.components.push_back(With(RegisterComponent<LineRenderer>(),
                                    {{"width", FieldValue(0.34f)},
                                     {"color", FieldValue(Color::White())},
                                     {"textureMode", FieldValue(static_cast<int>(LineTextureMode::Tile))},
                                     {"texture", Asset("Textures/AimDotCores")},
                                     {"widthCurve", FieldValue::List({1.0f, 0.35f})},
                                     {"alphaCurve", FieldValue::List({1.0f, 1.0f, 0.3f})}}));
    aim.children.push_back(cores);
    return ObjectTemplate(aim);
}

}  // namespace

bool WriteCannonContent(const fs::path& assets) {
    RegisterUiComponents();
    bool ok = true;
    const TexturedModel cannon = CannonModel::Build();
    ok &= Write(assets / "Meshes" / "Cannon.obj", PlainObj(cannon));
    fs::create_directories(assets / "Textures");
    ok &= ObjWriter::WritePng(cannon.texture, assets / "Textures" / "Cannon.png");
    ok &= Write(assets / "Materials" / "Cannon.material",
                "{\"color\": [1, 1, 1, 1], \"texture\": \"Textures/Cannon\", \"shading\": \"lit\"}\n");
    ok &= Write(assets / "Materials" / "Cannonball.material", "{\"color\": [1, 1, 1, 1], \"shading\": \"lit\"}\n");
    ok &= ObjWriter::WritePng(AimDots::Build(), assets / "Textures" / "AimDots.png");
    ok &= ObjWriter::WritePng(AimDots::BuildCores(), assets / "Textures" / "AimDotCores.png");
    ok &= TemplateWriter::Save(BallTemplate(), assets / "Templates" / "Cannonball.json");
    ok &= TemplateWriter::Save(CannonTemplate(), assets / "Templates" / "Cannon.json");
    ok &= TemplateWriter::Save(JoystickTemplate(), assets / "Templates" / "Joystick.json");
    return ok;
}

}  // namespace content
