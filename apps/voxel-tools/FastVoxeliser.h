#pragma once
// The batch voxeliser: the voxel model generator's four steps for a source
// model placed at `position` with a uniform `scale` and no rotation, without
// scene objects or per-cell ray casts. It walks the same grid (the same
// float steps from the model's world bounds), and answers every touching and
// colour ray from per-column lists of the triangles the column's line
// crosses, rasterised along the three axes, through the engine's own
// ray-triangle test: the cells, their order, positions, grid indices and
// colours are those of the step-by-step generator, bit for bit (tested).
//
// It assumes what a batch scene holds: the source model is the only
// collider the rays can see, back faces are not hit (the physics default),
// and no cell is deactivated by hand.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/core/Vec3Int.h"

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace VoxelTools {

struct FastVoxeliseSettings {
    engine::Vec3 position;           // the source model's world position
    float scale = 1.0f;              // its uniform scale
    float voxelSize = 1.0f;          // the generator's voxelSize
    int colorLevel = 1;              // the generator's colorLevel
    engine::Vec3 generatorScale{1, 1, 1};  // the generator object's own local scale
    int threads = 2;
};

struct FastVoxelCell {
    engine::Vec3 position;  // world position
    engine::Vec3Int index;  // as EnemyData::SetPositionIndex writes it
    engine::Color color;
    int touching = 0;       // number of touching directions
};

struct FastVoxelModel {
    std::vector<FastVoxelCell> cells;  // in the generator's child order
    std::size_t gridCells = 0;         // cells made before the touching test
    int maxVoxelCount = 0;
    engine::Vec3 measuredVoxelSize;
};

class FastVoxeliser {
public:
    static constexpr double kMaxCells = 64.0 * 1024 * 1024;

    // False with `error` set for a voxel size of 0 or below, a scale that is
    // not above 0, a grid over kMaxCells, or a mesh without triangles.
    static bool Voxelise(const engine::Mesh& mesh, const engine::Texture& texture, const FastVoxeliseSettings& settings,
                         FastVoxelModel& out, std::string& error);
};

}  // namespace VoxelTools
