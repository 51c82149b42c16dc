#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/render/CubeFace.h"

namespace engine {

// Which faces of grid-aligned cubes can be seen: a face is hidden when the
// neighbouring cell on that side holds a cube of the same group. A group is
// a set of cubes sharing one frame (e.g. the voxels under one parent), placed
// at local positions on a grid whose spacing is their size, and not rotated
// relative to that frame.
//
// The culler keeps masks up to date as cubes come and go: adding or removing
// a cube touches only its six neighbours, so a break-up that frees hundreds
// of voxels costs hundreds of updates, not a rebuild of the group.
class CubeFaceCuller {
public:
    using GroupKey = std::uint64_t;

    // Reads as none once its cube is removed.
    struct CubeHandle {
        std::uint32_t index = UINT32_MAX;
        std::uint32_t generation = 0;
        constexpr bool IsNone() const { return index == UINT32_MAX; }
        constexpr bool operator==(const CubeHandle&) const = default;
    };

    struct Cube {
        GroupKey group = 0;
        Vec3 localPosition;
        float size = 1.0f;
    };

    // Masks for a whole set at once (bits of CubeFace, set = visible), in the
    // order given. The grid of a group is anchored at its first cube; a cube
    // off that grid, or of another size, neither hides nor is hidden.
    static std::vector<std::uint8_t> ComputeMasks(std::span<const Cube> cubes);

    CubeHandle Add(const Cube& cube);
    // Exposes the faces of the removed cube's neighbours. Ignores a stale handle.
    void Remove(CubeHandle handle);
    bool Contains(CubeHandle handle) const;
    // kAllCubeFaces for a handle that reads as none.
    std::uint8_t VisibleFaces(CubeHandle handle) const;
    size_t CubeCount() const { return _count; }
    void Clear();

private:
    struct CellKey {
        GroupKey group;
        int x, y, z;
        bool operator==(const CellKey&) const = default;
    };
    struct CellKeyHash {
        size_t operator()(const CellKey& k) const;
    };
    struct Grid {
        Vec3 origin;
        float size;
        std::uint32_t cubes;
    };
    struct Entry {
        CellKey cell{};
        std::uint32_t generation = 0;
        std::uint32_t nextInCell = UINT32_MAX;
        std::uint8_t mask = kAllCubeFaces;
        bool alive = false;
        bool onGrid = false;
    };

    // Snaps a cube to its group's grid; false when it is off the grid.
    static bool Snap(const Vec3& origin, float gridSize, const Cube& cube, CellKey& out);
    static CellKey Neighbour(const CellKey& c, int face);

    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _free;
    std::unordered_map<CellKey, std::uint32_t, CellKeyHash> _cells;  // first cube in the cell
    std::unordered_map<GroupKey, Grid> _grids;
    size_t _count = 0;
};

}  // namespace engine
