#pragma once
// Turns a closed textured mesh into coloured voxels on a regular grid: the
// cells whose centres lie inside the mesh, each coloured from the texture at
// the nearest point of the surface, then reduced to a small palette.
#include <vector>

#include "apps/content-builder/Image.h"
#include "apps/content-builder/MeshData.h"
#include "engine/core/Color.h"
#include "engine/core/Vec3.h"

namespace content {

// A voxel's cell, as the game's grid index holds it.
struct GridIndex {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const GridIndex&) const = default;
};

struct VoxelCell {
    GridIndex index;
    engine::Color color;
};

enum class VoxelFill {
    Solid,  // every cell inside the mesh
    Shell,  // only inside cells with a face-neighbour outside: what can ever be seen
};

struct VoxeliseOptions {
    int resolution = 16;  // cells along the mesh's longest side
    VoxelFill fill = VoxelFill::Solid;
    int paletteSize = 6;  // k-means colours; 0 keeps the texture's colours as they are
    // When not empty, each voxel takes its nearest entry here instead of a k-means palette.
    std::vector<engine::Color> palette;
};

struct VoxelModel {
    std::vector<VoxelCell> cells;  // ordered by z, then y, then x
    std::vector<engine::Color> palette;
    GridIndex size;       // cells per axis
    engine::Vec3 origin;  // the outer corner of cell (0, 0, 0)
    float cellSize = 0.0f;

    engine::Vec3 CellCentre(const GridIndex& index) const;
};

class Voxeliser {
public:
    static constexpr int kMaxResolution = 256;

    // The grid spans the mesh's bounds, centred on them. Inside means an odd
    // number of surface crossings along +x from the cell centre; a crossing
    // exactly on an edge or vertex shared by triangles counts once. An empty
    // or broken mesh, or a resolution below 1, gives an empty model and an error.
    static VoxelModel Voxelise(const MeshData& mesh, const Image& texture, const VoxeliseOptions& options);
};

}  // namespace content
