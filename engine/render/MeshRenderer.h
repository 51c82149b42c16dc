#pragma once
// Draws a mesh with a material at its scene object's pose. The material
// asset is shared; GetMaterial() gives this renderer its own copy the first
// time it is asked for, so recolouring one object never changes another.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

template <typename T>
class ComponentTypeBuilder;

class MeshRenderer final : public Component {
public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void DescribeFields(ComponentTypeBuilder<MeshRenderer>& t);

    MeshRenderer();
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;

    const std::shared_ptr<Material>& SharedMaterial() const { return _shared; }
    std::shared_ptr<Material> SharedMaterialCopy() const { return _shared; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own material instance, made from the shared one on first use.
    Material& GetMaterial();
    const std::shared_ptr<Material>& MaterialInstance();
    // Uses this instance (possibly shared with other renderers from now on).
    void SetMaterialInstance(std::shared_ptr<Material> instance);
    // What is drawn: the own instance when there is one, else the shared material.
    const Material* ActiveMaterial() const { return _instance ? _instance.get() : _shared.get(); }

    // World-space axis-aligned bounds of the mesh at the object's pose.
    Bounds WorldBounds() const;

    // Face-culling bookkeeping of the render world.
    std::uint32_t _registryIndex = UINT32_MAX;
    std::uint32_t _cullIndex = UINT32_MAX;
    std::uint32_t _cullGeneration = 0;
    std::uint64_t _cullParent = 0;
    std::uint32_t _cullPoseVersion = UINT32_MAX;

private:
    std::shared_ptr<Material> _shared;
    std::shared_ptr<Material> _instance;
};

}  // namespace engine
