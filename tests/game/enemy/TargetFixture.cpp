/*
 * Sets up a game world without a window or sound output and gives tests the means to fill and
 * drive it. The constructor registers component types and services before it creates the holder,
 * since templates and components rely on them. SpawnTarget turns a list of voxel specs into a
 * template, hands it to the holder through the shared stage record and runs two frames; Hit,
 * LiveVoxels and VoxelAt then work on whatever target the holder has at that moment. The
 * destructor empties the world first and then withdraws the services.
 */
#include "TargetFixture.h"

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/enemy/CubePiece.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/Voxel.h"

using namespace engine;

const Color kRed{0.9f, 0.1f, 0.1f}, kGreen{0.1f, 0.8f, 0.2f}, kBlue{0.1f, 0.2f, 0.9f};

namespace {
const char* const kPieceNames[] = {"Cube_cell",     "Cube_cell.001", "Cube_cell.002", "Cube_cell.003",
                                   "Cube_cell.004", "Cube_cell.005", "Cube_cell.006"};

// Only the address of the type is stored, so the type must outlive the template. The empty list
// leaves the component's fields at their defaults.
TemplateComponent Bare(const ComponentType& type) { return {&type, {}}; }

}  // namespace

TargetFixture::TargetFixture() : physics(engine), audio(std::make_shared<NullAudioDevice>()) {
    Log::SetStderrLevel(LogLevel::Warning);
    RegisterGameComponents();
    ConfigureGamePhysics();
    AudioDevice::SetCurrent(audio.get());
    auto h = std::make_unique<DesktopHaptics>();
    // Ownership moves to Haptics on the next line; this borrowed pointer is how tests count
    // pulses, and it is valid only while that object stays current.
    haptics = h.get();
    Haptics::SetCurrent(std::move(h));
    Resources::RegisterLoader<AudioClip>({".wav"}, [](const Resources::Source& s) {
        return AudioClip::FromFile(s.file.string());
    });
    _cube = std::make_shared<Mesh>(Mesh::Cube());

    SceneObject& holderObject = engine.CreateObject("EnemyBase");
    holderObject.AddComponent<AudioSource>();
    holder = &holderObject.AddComponent<EnemyBase>();
    Managers::Instance();
    StepFrame();
}

TargetFixture::~TargetFixture() {
    engine.Clear();  // before the physics world goes
    // The current device was set as a raw pointer to an object the fixture owns, so it is
    // withdrawn before the members are released.
    AudioDevice::SetCurrent(nullptr);
    Haptics::SetCurrent(nullptr);
}

std::shared_ptr<ObjectTemplate> TargetFixture::VoxelTemplate() {
    // Built once per fixture and shared as the base of its voxels. Code that needs a variant must
    // copy the root, not edit this one.
    if (_voxelTemplate) return _voxelTemplate;
    TemplateNode voxel;
    voxel.name = "Voxel";
    voxel.layer = Layers::NameToLayer("Enemy");
    voxel.components.push_back(Bare(RegisterComponent<BoxCollider>()));
    voxel.components.push_back(Bare(RegisterComponent<Voxel>()));
    for (const char* name : kPieceNames) {
        TemplateNode piece;
        piece.name = name;
        piece.layer = Layers::NameToLayer("Debris");
        piece.scale = {0.5f, 0.5f, 0.5f};
        piece.components.push_back(Bare(RegisterComponent<CubePiece>()));
        voxel.children.push_back(piece);
    }
    _voxelTemplate = std::make_shared<ObjectTemplate>(voxel);
    return _voxelTemplate;
}

std::shared_ptr<ObjectTemplate> TargetFixture::TargetTemplate(const std::vector<VoxelSpec>& voxels) {
    const ComponentType& voxelType = RegisterComponent<Voxel>();
    TemplateNode target;
    target.name = "Target";
    target.components.push_back(Bare(RegisterComponent<Enemy>()));
    target.components.push_back(Bare(RegisterComponent<EnemyData>()));
    for (const VoxelSpec& v : voxels) {
        TemplateNode copy;
        // Each voxel refers to the shared base and adds only its layer, position, colour and
        // index, so a large target does not repeat the piece definitions.
        copy.base = VoxelTemplate();
        copy.layer = copy.base->Root().layer;
        copy.position = {float(v.index.x), float(v.index.y), float(v.index.z)};
        copy.overrides.push_back({"", &voxelType, voxelType.FindField("color"), FieldValue(v.color)});
        copy.overrides.push_back({"", &voxelType, voxelType.FindField("index"), FieldValue(v.index)});
        target.children.push_back(copy);
    }
    return std::make_shared<ObjectTemplate>(target);
}

SceneObject& TargetFixture::SpawnTarget(const std::vector<VoxelSpec>& voxels, float rotationSpeed, float scale) {
    // The stage is a member, so a test can change it after spawning and pass it to the holder
    // again.
    stage.enemy = TargetTemplate(voxels);
    stage.enemyScale = scale;
    stage.rotationSpeed = rotationSpeed;
    stage.cannonballCount = 10;
    holder->SetEnemyFromStageData(stage);
    SceneObject& target = *holder->enemyInstance;
    // Renderers come from code: the cube mesh is not a file here.
    for (int i = 0; i < target.ChildCount(); ++i) {
        SceneObject& v = target.Child(i);
        v.AddComponent<MeshRenderer>().mesh = _cube;
        for (int p = 0; p < v.ChildCount(); ++p) v.Child(p).AddComponent<MeshRenderer>().mesh = _cube;
    }
    // The renderers are in place before these frames, so they exist when the voxels first run.
    StepFrame();
    StepFrame();
    // Clips played while spawning are dropped, so PlayedClips reports only what the test causes.
    audio->ClearRecord();
    return target;
}

// Gives null when there is no target or no voxel at the index. A voxel already broken is still
// found until the frame ends.
Voxel* TargetFixture::VoxelAt(const Vec3Int& index) {
    SceneObject* target = holder->enemyInstance.Get();
    if (!target) return nullptr;
    for (int i = 0; i < target->ChildCount(); ++i)
        if (Voxel* v = target->Child(i).GetComponent<Voxel>(); v && v->index == index) return v;
    return nullptr;
}

void TargetFixture::Hit(const Vec3Int& index, DestroyType type) {
    Voxel* v = VoxelAt(index);
    // A failed ASSERT returns from this helper only, not from the calling test, which goes on
    // without a hit.
    ASSERT_NE(v, nullptr) << "no voxel at the hit index";
    v->OnHit(type);
}

int TargetFixture::LiveVoxels() {
    SceneObject* target = holder->enemyInstance.Get();
    // Broken voxels still count until the end of the frame, so step once before relying on the
    // number.
    return target ? target->ChildCount() : 0;
}

void TargetFixture::StepSeconds(float seconds, float frame) {
    // Adding 0.5 rounds to the nearest whole frame. Without it, a quotient such as 13.99 for 0.14
    // s at 0.01 s would lose a frame.
    const int frames = static_cast<int>(seconds / frame + 0.5f);
    for (int i = 0; i < frames; ++i) engine.RunFrame(frame);
}

std::vector<std::string> TargetFixture::PlayedClips() const {
    std::vector<std::string> names;
    for (const auto& p : audio->Record())
        names.push_back(p.clip ? std::filesystem::path(p.clip->Name()).stem().string() : std::string("?"));
    return names;
}

Color TargetFixture::ShownColour(const SceneObject& o) {
    const auto* renderer = o.GetComponent<MeshRenderer>();
    const Material* material = renderer ? renderer->ActiveMaterial() : nullptr;
    return material ? material->color : Color::Clear();
}
