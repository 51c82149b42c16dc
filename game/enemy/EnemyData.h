#pragma once
// The grid model of one target: the size of a voxel, grid index -> voxel,
// and the partition of the voxels into colour sections (clusters of one
// colour touching through a face, an edge or a corner).
#include <array>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "engine/core/Vec3Int.h"
#include "game/enemy/VoxelHashTable.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class Voxel;

class EnemyData final : public engine::Component {
public:
    static constexpr const char* kTypeName = "EnemyData";
    static void DescribeFields(engine::ComponentTypeBuilder<EnemyData>& t);

    struct Section {
        std::vector<engine::Ref<Voxel>> Voxels;  // in the order the fill reached them; the seed first
        engine::Color SectionColor;
    };

    engine::Vec3 voxelSize;
    ::VoxelHashTable VoxelHashTable;
    std::vector<Section> Sections;

    void Init();
    // Init with a chosen table layout (benchmarks compare layouts).
    void InitWithLayout(::VoxelHashTable::Layout layout);
    engine::Vec3 GetVoxelSize() const;
    void SetPositionIndex();
    void InsertVoxelInHashTable(Voxel& voxel);
    Voxel* GetVoxelFromHashTable(const engine::Vec3Int& idx) const;
    void SetAllChildrenSection();
    void AssignVoxelToSection(Voxel& voxel, Section& section);
    // x outer, y middle, z inner, each over -1, 0, 1, without (0, 0, 0).
    static std::array<engine::Vec3Int, 26> GetAllDirections();
    Section* GetSection(const engine::Vec3Int& idx);
};
