#pragma once
// The stages: each stage model written as OBJ + MTL + PNG under Models/,
// read back the way an author's scene reads it, voxelised by the batch
// voxeliser, saved as a target under Targets/, and listed, smallest first,
// in the catalogue "Data/StageData".
#include <filesystem>
#include <memory>

namespace engine {
class ObjectTemplate;
}

namespace content {

class StageBuilder {
public:
    // The generator's settings for every stage: one cell per world unit,
    // five colour levels (the palette's quarter steps survive them).
    static constexpr float kVoxelSize = 1.0f;
    static constexpr int kColorLevel = 5;

    static bool Build(const std::filesystem::path& assets, const std::shared_ptr<const engine::ObjectTemplate>& voxel);
};

}  // namespace content
