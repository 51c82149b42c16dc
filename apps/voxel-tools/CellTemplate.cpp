/*
 * Copies the root node of the game's voxel template, strips and hides parts of the copy, and wraps
 * it in a new template. The passed template is never changed.
 */
#include "apps/voxel-tools/CellTemplate.h"

#include <algorithm>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/Layers.h"
#include "game/enemy/Voxel.h"

namespace VoxelTools {

using namespace engine;

std::shared_ptr<ObjectTemplate> MakeCellTemplate(const ObjectTemplate& gameVoxel) {
    TemplateNode node = gameVoxel.Root();
    const ComponentType* voxelType = &RegisterComponent<Voxel>();
    std::erase_if(node.components, [&](const TemplateComponent& c) { return c.type == voxelType; });
    node.layer = Layers::kIgnoreRaycast;
    // The loop reaches direct children; nodes nested deeper would keep their own layer and active
    // flag.
    for (TemplateNode& piece : node.children) {
        piece.layer = Layers::kIgnoreRaycast;
        piece.active = false;
    }
    return std::make_shared<ObjectTemplate>(node);
}

}  // namespace VoxelTools
