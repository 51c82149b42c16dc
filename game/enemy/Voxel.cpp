#include "game/enemy/Voxel.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Utils.h"
#include "game/enemy/CubePiece.h"
#include "game/enemy/Enemy.h"

void Voxel::DescribeFields(engine::ComponentTypeBuilder<Voxel>& t) {
    t.Field("color", &Voxel::color)
        .Field("index", &Voxel::index)
        .Field("isAssigned", &Voxel::isAssigned)
        .Field("sectionIndex", &Voxel::sectionIndex);
}

void Voxel::OnFirstFrame() {
    engine::SceneObject& self = Owner();
    if (self.Parent()) _parent = self.Parent()->GetComponent<Enemy>();
    if (!self.GetComponent<engine::BoxCollider>()) self.AddComponent<engine::BoxCollider>();
    Core::Utils::ChangeObjectColor(self, color);
    // Pieces stay hidden, in the voxel's colour, until it breaks.
    for (int i = 0; i < self.ChildCount(); ++i) {
        engine::SceneObject& piece = self.Child(i);
        Core::Utils::ChangeObjectColor(piece, color);
        piece.SetActive(false);
    }
}

void Voxel::OnHit(DestroyType destroyType) {
    if (Enemy* parent = _parent.Get()) parent->OnHit(index, destroyType);
}

void Voxel::DestroyUsingChildObject() {
    engine::SceneObject& self = Owner();
    engine::Engine& engine = engine::Engine::Get();
    if (auto* collider = self.GetComponent<engine::Collider>()) engine.Destroy(*collider);

    auto* renderer = self.GetComponent<engine::MeshRenderer>();
    std::shared_ptr<engine::Material> material = renderer ? renderer->MaterialInstance() : nullptr;
    // Each released piece leaves the voxel, so the next one comes first.
    // Pieces already on their way out (thinned) are skipped.
    int skipped = 0;
    while (self.ChildCount() > skipped) {
        engine::SceneObject& piece = self.Child(skipped);
        if (piece.IsDestroyPending()) {
            ++skipped;
            continue;
        }
        piece.SetActive(true);
        if (material)
            if (auto* pr = piece.GetComponent<engine::MeshRenderer>()) pr->SetMaterialInstance(material);
        if (auto* cube = piece.GetComponent<CubePiece>()) {
            cube->Destroy();
        } else {
            // Not a debris piece: it goes with the voxel instead of looping forever.
            piece.SetParent(nullptr);
            piece.Destroy();
        }
    }
    self.Destroy();
}
