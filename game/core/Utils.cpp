/*
 * Compares colours with a tolerance and changes how an object is drawn. Both change methods go
 * through RendererOf, which adds a renderer when the object has none, so callers need not prepare
 * the object.
 */
#include "game/core/Utils.h"

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace Core {

bool Utils::IsSameColor(const engine::Color& c1, const engine::Color& c2) {
    // Every step in single precision: 0.5 against 0.4 matches, 0.6 against 0.5 does not.
    const float dr = c1.r - c2.r;
    const float dg = c1.g - c2.g;
    const float db = c1.b - c2.b;
    // Matching does not chain: red values 0.50 and 0.58 match, as do 0.58 and 0.66, but 0.50 and
    // 0.66 do not.
    return dr * dr <= 0.01f && dg * dg <= 0.01f && db * db <= 0.01f;
}

static engine::MeshRenderer& RendererOf(engine::SceneObject& go) {
    if (auto* r = go.GetComponent<engine::MeshRenderer>()) return *r;
    return go.AddComponent<engine::MeshRenderer>();
}

void Utils::ChangeObjectColor(engine::SceneObject& go, const engine::Color& color) {
    RendererOf(go).GetMaterial().color = color;
}

void Utils::ChangeMaterial(engine::SceneObject& go, const std::string& material) {
    engine::MeshRenderer& renderer = RendererOf(go);
    renderer.SetSharedMaterial(engine::Resources::Load<engine::Material>("Materials/" + material));
}

}  // namespace Core
