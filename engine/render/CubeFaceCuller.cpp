/*
 * Works out which cube faces are covered by a neighbour of the same group, either for a whole set
 * in one call or incrementally through handles. Both ways snap a cube to an integer cell of its
 * group's grid and look up the six cells around it. In the incremental form the first cube of a
 * group fixes the grid, cubes sharing a cell are chained through their entries, and masks change
 * only when a cell fills or empties. Slots are reused, with a generation number that makes old
 * handles fail.
 */
#include "engine/render/CubeFaceCuller.h"

#include <cmath>
#include <unordered_set>

namespace engine {
namespace {

// Indexed by face number, so the order must match CubeFace and the bits of the masks.
constexpr int kFaceStep[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
// Faces come in +/- pairs, so the opposite face differs in the lowest bit.
constexpr int Opposite(int face) { return face ^ 1; }

// How far from a grid point, in cells, a cube may sit and still count as on it.
constexpr float kSnapTolerance = 0.05f;
constexpr float kSizeTolerance = 1e-3f;

}  // namespace

size_t CubeFaceCuller::CellKeyHash::operator()(const CellKey& k) const {
    std::uint64_t h = k.group * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint32_t>(k.x) * 0x85EBCA77ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint32_t>(k.y) * 0xC2B2AE3Dull + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint32_t>(k.z) * 0x27D4EB2Full + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
}

bool CubeFaceCuller::Snap(const Vec3& origin, float gridSize, const Cube& cube, CellKey& out) {
    // Written as a negated comparison so that a NaN grid size is refused along with zero and
    // negative ones.
    if (!(gridSize > 0.0f) || std::fabs(cube.size - gridSize) > kSizeTolerance * gridSize) return false;
    int cell[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float rel = (cube.localPosition[axis] - origin[axis]) / gridSize;
        // Bounds the value before the cast to int below, which would be undefined for a huge or
        // non-finite float.
        if (!std::isfinite(rel) || std::fabs(rel) > 1e6f) return false;
        const float rounded = std::round(rel);
        // The offset is in cells: 2.04 snaps to cell 2, while 2.1 is refused as off the grid.
        if (std::fabs(rel - rounded) > kSnapTolerance) return false;
        cell[axis] = static_cast<int>(rounded);
    }
    out = {cube.group, cell[0], cell[1], cell[2]};
    return true;
}

CubeFaceCuller::CellKey CubeFaceCuller::Neighbour(const CellKey& c, int face) {
    return {c.group, c.x + kFaceStep[face][0], c.y + kFaceStep[face][1], c.z + kFaceStep[face][2]};
}

// Takes two passes because a cube may be hidden by one that comes later in the input: every
// occupied cell must be known before a neighbour is looked up. Cubes off the grid never enter the
// set and keep all six faces.
std::vector<std::uint8_t> CubeFaceCuller::ComputeMasks(std::span<const Cube> cubes) {
    std::unordered_map<GroupKey, Vec3> origins;
    std::unordered_map<GroupKey, float> sizes;
    std::vector<CellKey> cells(cubes.size());
    std::vector<bool> onGrid(cubes.size(), false);
    std::unordered_set<CellKey, CellKeyHash> occupied;
    for (size_t i = 0; i < cubes.size(); ++i) {
        const Cube& c = cubes[i];
        const auto [it, fresh] = origins.try_emplace(c.group, c.localPosition);
        if (fresh) sizes[c.group] = c.size;
        onGrid[i] = Snap(it->second, sizes[c.group], c, cells[i]);
        if (onGrid[i]) occupied.insert(cells[i]);
    }
    std::vector<std::uint8_t> masks(cubes.size(), kAllCubeFaces);
    for (size_t i = 0; i < cubes.size(); ++i) {
        if (!onGrid[i]) continue;
        for (int face = 0; face < 6; ++face)
            if (occupied.contains(Neighbour(cells[i], face)))
                masks[i] &= static_cast<std::uint8_t>(~(1u << face));
    }
    return masks;
}

CubeFaceCuller::CubeHandle CubeFaceCuller::Add(const Cube& cube) {
    std::uint32_t index;
    // A reused slot keeps the generation that Remove raised, so handles to its former cube stay
    // invalid.
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& e = _entries[index];
    e.alive = true;
    e.mask = kAllCubeFaces;
    e.nextInCell = UINT32_MAX;
    ++_count;

    // Has no effect on a group that already has a grid: origin and size stay those of its first
    // cube, even after that cube is removed, until the group is empty.
    auto [gridIt, fresh] = _grids.try_emplace(cube.group, Grid{cube.localPosition, cube.size, 0});
    e.onGrid = Snap(gridIt->second.origin, gridIt->second.size, cube, e.cell);
    // Off-grid cubes still hold their group's grid, so the count covers them too.
    ++gridIt->second.cubes;
    if (!e.onGrid) {
        // Remove finds the grid through the group in this key, so it must be set even though the
        // cell itself is unused.
        e.cell = {cube.group, 0, 0, 0};
        return {index, e.generation};
    }

    // The map holds the head of the cell's list. A second cube in the same cell becomes the new
    // head and links to the old one.
    auto [cellIt, emptyBefore] = _cells.try_emplace(e.cell, index);
    if (!emptyBefore) {
        e.nextInCell = cellIt->second;
        cellIt->second = index;
    }
    // With a cube at cell (0,0,0), adding one at (1,0,0) finds it across face 1, so the new mask
    // goes from 0x3F to 0x3D. The older cube loses its face 0 and goes to 0x3E.
    for (int face = 0; face < 6; ++face) {
        const auto n = _cells.find(Neighbour(e.cell, face));
        if (n == _cells.end()) continue;
        e.mask &= static_cast<std::uint8_t>(~(1u << face));
        if (!emptyBefore) continue;  // neighbours were hidden by the cell's other cube already
        for (std::uint32_t j = n->second; j != UINT32_MAX; j = _entries[j].nextInCell)
            _entries[j].mask &= static_cast<std::uint8_t>(~(1u << Opposite(face)));
    }
    return {index, e.generation};
}

void CubeFaceCuller::Remove(CubeHandle handle) {
    if (!Contains(handle)) return;
    Entry& e = _entries[handle.index];
    const CellKey cell = e.cell;
    if (e.onGrid) {
        auto cellIt = _cells.find(cell);
        // Unlink from the cell's list.
        if (cellIt->second == handle.index) {
            cellIt->second = e.nextInCell;
        } else {
            std::uint32_t j = cellIt->second;
            while (_entries[j].nextInCell != handle.index) j = _entries[j].nextInCell;
            _entries[j].nextInCell = e.nextInCell;
        }
        // Neighbours are exposed only when the last cube leaves the cell; while another remains
        // there, it still hides them.
        if (cellIt->second == UINT32_MAX) {
            _cells.erase(cellIt);
            for (int face = 0; face < 6; ++face) {
                const auto n = _cells.find(Neighbour(cell, face));
                if (n == _cells.end()) continue;
                for (std::uint32_t j = n->second; j != UINT32_MAX; j = _entries[j].nextInCell)
                    _entries[j].mask |= static_cast<std::uint8_t>(1u << Opposite(face));
            }
        }
    }
    auto gridIt = _grids.find(cell.group);
    if (gridIt != _grids.end() && --gridIt->second.cubes == 0) _grids.erase(gridIt);
    e.alive = false;
    e.onGrid = false;
    e.nextInCell = UINT32_MAX;
    // Invalidates every copy of the handle before the slot is offered for reuse.
    ++e.generation;
    _free.push_back(handle.index);
    --_count;
}

bool CubeFaceCuller::Contains(CubeHandle handle) const {
    return !handle.IsNone() && handle.index < _entries.size() && _entries[handle.index].alive &&
           _entries[handle.index].generation == handle.generation;
}

std::uint8_t CubeFaceCuller::VisibleFaces(CubeHandle handle) const {
    return Contains(handle) ? _entries[handle.index].mask : kAllCubeFaces;
}

// Goes through Remove instead of emptying the containers, so the generations survive and handles
// from before the call cannot match cubes added later.
void CubeFaceCuller::Clear() {
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].alive) Remove({static_cast<std::uint32_t>(i), _entries[i].generation});
}

}  // namespace engine
