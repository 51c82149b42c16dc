#pragma once
// Turns a textured source model into a voxel target, one step per Return
// key: cells on a grid over the model's bounds, kept where they touch the
// model's surface, painted from its texture, then made voxels with grid
// indices and sections.
//
// Offsets and colour rays are in world units (each cell moves by half the
// generator's own scale, colour rays reach one world unit), so they centre
// on the cells only when a cell is one world unit: scale the source model so
// that the wanted number of cells fits at voxelSize 1, with the generator at
// scale 1.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec3.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
class ObjectTemplate;
class Collider;
class MeshCollider;
}  // namespace engine

namespace ObjectGenerator {

class VoxelModelGenerator final : public engine::Component {
public:
    static constexpr const char* kTypeName = "VoxelModelGenerator";
    static void DescribeFields(engine::ComponentTypeBuilder<VoxelModelGenerator>& t);
    // Step 1 makes a scene object only for a cell that touches the model; a
    // grid is refused when the cells it would make need more memory than the
    // machine has. A made cell (the game's voxel with its debris pieces, its
    // collider and the touching directions) costs about this much
    // (bench_voxel_tools, BM_GeneratorProjectModel), and the cells touching a
    // surface number at most about this many per cell-sized patch of it.
    static constexpr double kBytesPerCell = 8192;
    static constexpr double kCellsPerSurfacePatch = 4;

    engine::Ref<engine::SceneObject> original;
    engine::Ref<engine::SceneObject> voxelModel;
    std::shared_ptr<engine::ObjectTemplate> voxelPrefab;
    float voxelSize = 1.0f;
    float voxelSensitivity = 1.0f;
    int colorLevel = 1;
    bool _insideCheckReady = false;
    bool _colorSettingReady = false;
    bool _finalSettingReady = false;
    int _layerMask = 0;
    int maxVoxelCount = 0;
    int currentVoxel = 0;

    void OnFirstFrame() override;
    void OnFrame() override;

    // Runs the next step (the step driver's choice for one Return press).
    void RunNextStep();

    void Voxelize();
    void DestroyOutsideVoxels();
    void SetColor();
    void ClearPreProcessorsAndInit();

    void CreateCubesAroundModel();
    bool IsTouchingOriginal(engine::SceneObject& voxel, const engine::Collider* originalCollider);
    void DestroyVoxels(const std::vector<engine::SceneObject*>& victims);

    // Auxiliary tests, not called by the steps.
    bool IsVoxelOutside(engine::SceneObject& voxel, const engine::Collider* originalCollider);
    bool IsAnyCornerInside(const engine::Collider& voxelCollider, const engine::Collider* originalCollider);
    void CreateCubesAroundModelLegacy();
    void CheckCollisionLegacy();

private:
    // False, logged, when the scene lacks what the tool needs.
    bool HasSetting() const;
    engine::SceneObject& MakeCell(const engine::Vec3& worldPosition);
    engine::MeshCollider* OriginalCollider() const;
    // The axis directions in which a cell at `position` touches the source model.
    bool TouchingDirections(const engine::Vec3& position, const engine::Collider* originalCollider,
                            std::vector<engine::Vec3>& directions) const;
};

}  // namespace ObjectGenerator
