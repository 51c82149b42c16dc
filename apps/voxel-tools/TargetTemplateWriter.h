#pragma once
// A finished voxel model as a target template the stage catalogue can name:
// a root with `Enemy` and `EnemyData`, and one copy of the game's voxel
// template per voxel with its colour and grid index, placed on a unit grid
// centred on the root (the target holder scales it).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3Int.h"

namespace engine {
class ObjectTemplate;
class SceneObject;
}  // namespace engine

namespace VoxelTools {

struct TargetVoxel {
    engine::Vec3Int index;
    engine::Color color;
};

class TargetTemplateWriter {
public:
    // `rotation` turns the whole target in its holder: the view a player
    // first has of it (its front, a flat model tilted so its shape reads).
    static std::shared_ptr<engine::ObjectTemplate> Build(const std::string& name, const std::vector<TargetVoxel>& voxels,
                                                         const std::shared_ptr<const engine::ObjectTemplate>& voxel,
                                                         const engine::Quat& rotation = {});
    // The voxels of a finished model: every direct child with a `Voxel`
    // that is not being removed, in child order.
    static std::vector<TargetVoxel> Collect(const engine::SceneObject& model);
    // Writes through a file beside the target and a rename: a failed save
    // leaves nothing half-written. False, logged, on failure.
    static bool Save(const std::string& name, const std::vector<TargetVoxel>& voxels,
                     const std::shared_ptr<const engine::ObjectTemplate>& voxel, const std::filesystem::path& file,
                     const engine::Quat& rotation = {});
};

}  // namespace VoxelTools
