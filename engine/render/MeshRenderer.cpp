/*
 * Holds a shared material and, once asked for, a copy of its own that takes precedence, while the
 * render world lists the renderer from construction to destruction.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void MeshRenderer::DescribeFields(ComponentTypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Property<std::shared_ptr<Material>>("material", &MeshRenderer::SharedMaterialCopy, &MeshRenderer::SetSharedMaterial);
}

MeshRenderer::MeshRenderer() { RenderWorld::Register(*this); }
MeshRenderer::~MeshRenderer() { RenderWorld::Unregister(*this); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _shared = std::move(material);
    // The old copy would still win in ActiveMaterial() and hide the new material, so edits made to
    // it are dropped here.
    _instance.reset();
}

Material& MeshRenderer::GetMaterial() { return *MaterialInstance(); }

const std::shared_ptr<Material>& MeshRenderer::MaterialInstance() {
    if (!_instance) _instance = std::make_shared<Material>(_shared ? *_shared : Material{});
    return _instance;
}

void MeshRenderer::SetMaterialInstance(std::shared_ptr<Material> instance) { _instance = std::move(instance); }

Bounds MeshRenderer::WorldBounds() const {
    // Without a mesh the box has no size but still follows the object.
    if (!mesh) return Bounds::FromCenterSize(Owner().Position(), {});
    return mesh->LocalBounds().Transformed(Owner().LocalToWorld());
}

}  // namespace engine
