#pragma once
// The generator's cell, made from the game's voxel template: no `Voxel` yet
// (the last step adds it), on the layer rays ignore so that the touching
// test sees only the source model, debris pieces hidden until the target
// is played.
#include <memory>

namespace engine {
class ObjectTemplate;
}

namespace VoxelTools {

std::shared_ptr<engine::ObjectTemplate> MakeCellTemplate(const engine::ObjectTemplate& gameVoxel);

}  // namespace VoxelTools
