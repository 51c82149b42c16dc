#include "game/cannon/Cannonball.h"

#include "engine/assets/Resources.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "game/cannon/Cannon.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/core/Utils.h"
#include "game/enemy/ColorSymbols.h"
#include "game/enemy/Voxel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

void Cannonball::DescribeFields(engine::ComponentTypeBuilder<Cannonball>& t) {
    t.Field("hasFired", &Cannonball::hasFired).Field("isRainbow", &Cannonball::isRainbow);
}

void Cannonball::ChangeColor(const engine::Color& color) {
    _color = color;
    Core::Utils::ChangeObjectColor(Owner(), color);
}

void Cannonball::ShowMark(int mark) {
    if (isRainbow) mark = 0;
    _mark = mark;
    engine::SceneObject* child = Owner().Find("Mark");
    if (!child) return;
    auto* renderer = child->GetComponent<engine::MeshRenderer>();
    const char* name = ColorSymbols::Name(mark);
    if (renderer && *name != '\0')
        if (auto texture = engine::Resources::Load<engine::Texture>(std::string("Textures/Marks/") + name))
            renderer->GetMaterial().texture = std::move(texture);
    child->SetActive(*name != '\0');
}

bool Cannonball::ChangeToRainbow() {
    if (isRainbow) return false;
    isRainbow = true;
    ShowMark(0);
    Core::Utils::ChangeMaterial(Owner(), "Rainbow");
    return true;
}

void Cannonball::Destroy() {
    GameManager& game = Managers::Game();
    game.CannonballDestroyed = true;
    if (hasFired && !_hasCollided)
        if (::Cannon* cannon = game.Cannon.Get()) cannon->PlayMissSound();
    Owner().Destroy();
}

void Cannonball::OnFirstFrame() { _type = Managers::Game().DestroyType; }

void Cannonball::OnFrame() {
    // Once removal is pending the ball has already reported itself.
    if (Owner().IsDestroyPending()) return;
    if (Owner().Position().y <= kFloorHeight) Destroy();
}

void Cannonball::OnTriggerBegin(engine::Collider& other) {
    if (_hasCollided || Owner().IsDestroyPending()) return;
    engine::SceneObject& touched = other.Owner();
    if (touched.Layer() == engine::Layers::NameToLayer("Enemy")) {
        if (auto* voxel = touched.GetComponent<Voxel>()) {
            if (isRainbow || Core::Utils::IsSameColor(voxel->color, _color)) {
                voxel->OnHit(_type);
                _hasCollided = true;
            }
        }
    }
    Destroy();
}
