/*
 * Offers keyboard commands for recolouring a voxel model, counting its colours and giving its
 * debris pieces colliders. The model is reached through enemyObject, and the commands do nothing
 * to it while that reference is empty. Colour edits have two stages: ChangeColor alters the stored
 * Voxel colours, then UpdateColor paints the objects from them.
 */
#include "game/objecteditor/ObjectEditor.h"

#include <vector>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Utils.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/Voxel.h"

using engine::Color;
using engine::Log;
using engine::SceneObject;

void ObjectEditor::DescribeFields(engine::ComponentTypeBuilder<ObjectEditor>& t) {
    t.Field("enemyObject", &ObjectEditor::enemyObject).Field("from", &ObjectEditor::from).Field("to", &ObjectEditor::to);
}

void ObjectEditor::OnFirstFrame() { InitModel(); }

void ObjectEditor::InitModel() {
    Enemy* enemy = enemyObject.Get();
    // data is filled by Enemy::OnFirstFrame or by whoever built the model, and must be set before
    // this runs.
    EnemyData* data = enemy ? enemy->data.Get() : nullptr;
    if (!data) {
        Log::Error("ObjectEditor: no voxel model (enemyObject with its data) to edit");
        return;
    }
    // A model its Enemy (or the generator) has already initialised is
    // rebuilt rather than given every section twice.
    data->Sections.clear();
    // Init replaces the lookup table but appends to Sections, which is why the list has to be
    // empty here.
    data->Init();
}

void ObjectEditor::OnFrame() {
    if (engine::Input::KeyWentDown(engine::Key::Return)) UpdateColor();
    if (engine::Input::KeyWentDown(engine::Key::C)) {
        // The order matters: repainting first would show the old colours.
        ChangeColor(from, to);
        UpdateColor();
    }
    if (engine::Input::KeyWentDown(engine::Key::A)) Log::Info("색깔 종류: {0}개", CountColors());
    if (engine::Input::KeyWentDown(engine::Key::S)) AddPieceColliders();
}

// Copies the stored colour to the visible object; children without a Voxel are passed over.
void ObjectEditor::UpdateColor() {
    Enemy* enemy = enemyObject.Get();
    if (!enemy) return;
    SceneObject& root = enemy->Owner();
    for (int i = 0; i < root.ChildCount(); ++i)
        if (const Voxel* voxel = root.Child(i).GetComponent<Voxel>()) Core::Utils::ChangeObjectColor(root.Child(i), voxel->color);
}

// Changes only Voxel::color. The sections keep the colour and members they were built with, and
// the objects keep their look until UpdateColor runs.
void ObjectEditor::ChangeColor(const Color& fromColor, const Color& toColor) {
    Log::Info("Change Color");
    Enemy* enemy = enemyObject.Get();
    if (!enemy) return;
    SceneObject& root = enemy->Owner();
    for (int i = 0; i < root.ChildCount(); ++i)
        if (Voxel* voxel = root.Child(i).GetComponent<Voxel>(); voxel && Core::Utils::IsSameColor(voxel->color, fromColor))
            voxel->color = toColor;
}

// Collects each colour the first time it is met, so red, blue, red gives 2. Colours are compared
// with ==, not with IsSameColor as in ChangeColor, so the two can differ on what counts as one
// colour.
int ObjectEditor::CountColors() const {
    Enemy* enemy = enemyObject.Get();
    if (!enemy) return 0;
    std::vector<Color> colors;
    SceneObject& root = enemy->Owner();
    for (int i = 0; i < root.ChildCount(); ++i) {
        const Voxel* voxel = root.Child(i).GetComponent<Voxel>();
        if (!voxel) continue;
        bool known = false;
        for (const Color& c : colors) known = known || c == voxel->color;
        if (!known) colors.push_back(voxel->color);
    }
    return static_cast<int>(colors.size());
}

void ObjectEditor::AddPieceColliders() {
    Enemy* enemy = enemyObject.Get();
    if (!enemy) return;
    SceneObject& root = enemy->Owner();
    for (int i = 0; i < root.ChildCount(); ++i) {
        SceneObject& voxel = root.Child(i);
        for (int k = 0; k < voxel.ChildCount(); ++k) {
            SceneObject& piece = voxel.Child(k);
            auto& collider = piece.AddComponent<engine::MeshCollider>();
            // A piece without a renderer still gets a collider, but no mesh is assigned to it.
            if (auto* renderer = piece.GetComponent<engine::MeshRenderer>()) collider.SetMesh(renderer->mesh);
            // Physics engines commonly need a convex shape for a mesh that moves as a rigid body,
            // as the pieces do once released.
            collider.SetConvex(true);
        }
    }
    Log::Info("콜라이더 추가 완료");
}
