/*
 * Checks which faces of a cube are left visible when neighbours in its group cover the others. The
 * culler is driven in two ways: incrementally, through Add, Remove and the handles they work with,
 * and in one go through ComputeMasks, which takes a plain list of cubes. The two must give the
 * same masks, and the last test compares them while a block is taken apart. Most tests build their
 * grid with CubeBlock, whose handles stay in place after a removal and are then stale.
 */
#include "engine/render/CubeFaceCuller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace engine {
namespace {

constexpr std::uint8_t Bit(CubeFace f) { return CubeFaceBit(f); }
// The mask of a cube that shows every face but the given ones. The complement is computed as an
// int, so it is cut back to the six face bits and cast.
constexpr std::uint8_t Hidden(std::uint8_t faces) { return static_cast<std::uint8_t>(kAllCubeFaces & ~faces); }

// A block of cubes in one group, built through the incremental culler, with
// the handles kept by grid index.
class CubeBlock {
public:
    // The loops run z fastest and x slowest, the order Index counts in. Changing one without the
    // other would make Mask and Remove address the wrong cube.
    CubeBlock(int nx, int ny, int nz, float size = 1.0f, Vec3 offset = {}) : _ny(ny), _nz(nz) {
        for (int x = 0; x < nx; ++x)
            for (int y = 0; y < ny; ++y)
                for (int z = 0; z < nz; ++z) {
                    const Vec3 p = offset + Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)} * size;
                    cubes.push_back({7, p, size});
                    handles.push_back(culler.Add(cubes.back()));
                }
    }
    // In a 3x3x3 block the cube (1, 2, 1) is at (1 * 3 + 2) * 3 + 1 = 16. Coordinates are not
    // range-checked.
    size_t Index(int x, int y, int z) const { return static_cast<size_t>((x * _ny + y) * _nz + z); }
    std::uint8_t Mask(int x, int y, int z) const { return culler.VisibleFaces(handles[Index(x, y, z)]); }
    void Remove(int x, int y, int z) { culler.Remove(handles[Index(x, y, z)]); }

    CubeFaceCuller culler;
    std::vector<CubeFaceCuller::Cube> cubes;
    std::vector<CubeFaceCuller::CubeHandle> handles;

private:
    // The x count is not kept, as Index has no need of it.
    int _ny, _nz;
};

TEST(CubeFaceCuller, TwoCubesSideBySideHideTheFacesTheyShare) {
    CubeBlock block(2, 1, 1);
    EXPECT_EQ(block.Mask(0, 0, 0), Hidden(Bit(CubeFace::PosX)));
    EXPECT_EQ(block.Mask(1, 0, 0), Hidden(Bit(CubeFace::NegX)));
    EXPECT_EQ(CubeFaceCuller::ComputeMasks(block.cubes),
              (std::vector<std::uint8_t>{Hidden(Bit(CubeFace::PosX)), Hidden(Bit(CubeFace::NegX))}));
}

TEST(CubeFaceCuller, CentreOfAThreeCubedBlockIsFullyHidden) {
    CubeBlock block(3, 3, 3);
    // All six neighbours are present, so no face bit remains.
    EXPECT_EQ(block.Mask(1, 1, 1), 0);
    // A corner shows three faces, an edge two, a face centre one.
    EXPECT_EQ(block.Mask(0, 0, 0), Bit(CubeFace::NegX) | Bit(CubeFace::NegY) | Bit(CubeFace::NegZ));
    EXPECT_EQ(block.Mask(2, 0, 2), Bit(CubeFace::PosX) | Bit(CubeFace::NegY) | Bit(CubeFace::PosZ));
    EXPECT_EQ(block.Mask(1, 0, 0), Bit(CubeFace::NegY) | Bit(CubeFace::NegZ));
    EXPECT_EQ(block.Mask(1, 2, 1), Bit(CubeFace::PosY));
}

TEST(CubeFaceCuller, RemovingACubeExposesItsNeighboursFaces) {
    CubeBlock block(3, 3, 3);
    block.Remove(1, 2, 1);  // the top face centre
    EXPECT_EQ(block.Mask(1, 1, 1), Bit(CubeFace::PosY)) << "the centre now shows its top";
    // This cube sat on the top left edge with two faces showing; the gap at (1, 2, 1) adds its
    // right one.
    EXPECT_EQ(block.Mask(0, 2, 1), Bit(CubeFace::NegX) | Bit(CubeFace::PosY) | Bit(CubeFace::PosX));
    block.Remove(1, 1, 1);
    EXPECT_EQ(block.Mask(1, 0, 1), Bit(CubeFace::NegY) | Bit(CubeFace::PosY));
    EXPECT_EQ(block.Mask(0, 1, 1), Bit(CubeFace::NegX) | Bit(CubeFace::PosX));
    // 27 cubes less the two removed.
    EXPECT_EQ(block.culler.CubeCount(), 25u);
}

TEST(CubeFaceCuller, AddingACubeBackHidesTheFacesAgain) {
    CubeBlock block(3, 1, 1);
    block.Remove(1, 0, 0);
    EXPECT_EQ(block.Mask(0, 0, 0), kAllCubeFaces);
    // The new handle is dropped, and the block's own handle for this cell stays stale, so only the
    // two outer cubes are read below.
    block.culler.Add(block.cubes[block.Index(1, 0, 0)]);
    EXPECT_EQ(block.Mask(0, 0, 0), Hidden(Bit(CubeFace::PosX)));
    EXPECT_EQ(block.Mask(2, 0, 0), Hidden(Bit(CubeFace::NegX)));
}

TEST(CubeFaceCuller, GridFollowsTheGroupsFirstCubeAndItsSize) {
    // Half-size cubes centred around the origin sit at odd multiples of a quarter.
    CubeBlock block(2, 2, 1, 0.5f, {-0.25f, -0.25f, 0.0f});
    // The centres are at -0.25 and 0.25, which is -0.5 and 0.5 in cube sizes, halfway between
    // whole cells. Measured from the first cube they are 0 and 1, so the neighbours are found.
    EXPECT_EQ(block.Mask(0, 0, 0), Hidden(Bit(CubeFace::PosX) | Bit(CubeFace::PosY)));
    EXPECT_EQ(block.Mask(1, 1, 0), Hidden(Bit(CubeFace::NegX) | Bit(CubeFace::NegY)));
}

TEST(CubeFaceCuller, CubesOnlyHideCubesOfTheirOwnGroupSizeAndGrid) {
    struct Case {
        const char* why;
        CubeFaceCuller::Cube second;
    };
    // Each second cube breaks one condition for hiding: group, size, grid alignment or distance.
    // 1.4 is 0.4 of a cube away from the nearest cell, too far to count as the neighbour at 1.
    const Case cases[] = {
        {"another group", {8, {1, 0, 0}, 1.0f}},
        {"another size", {7, {1, 0, 0}, 0.5f}},
        {"off the grid", {7, {1.4f, 0, 0}, 1.0f}},
        {"not adjacent", {7, {2, 0, 0}, 1.0f}},
    };
    for (const Case& c : cases) {
        CubeFaceCuller culler;
        const auto first = culler.Add({7, {0, 0, 0}, 1.0f});
        const auto second = culler.Add(c.second);
        EXPECT_EQ(culler.VisibleFaces(first), kAllCubeFaces) << c.why;
        EXPECT_EQ(culler.VisibleFaces(second), kAllCubeFaces) << c.why;
        // The same pair goes through the one-off computation, which must apply the same
        // conditions.
        const CubeFaceCuller::Cube both[] = {{7, {0, 0, 0}, 1.0f}, c.second};
        EXPECT_EQ(CubeFaceCuller::ComputeMasks(both), (std::vector<std::uint8_t>{kAllCubeFaces, kAllCubeFaces})) << c.why;
    }
}

TEST(CubeFaceCuller, TwoCubesInOneCellKeepNeighboursHiddenUntilBothLeave) {
    CubeFaceCuller culler;
    const auto a = culler.Add({1, {0, 0, 0}});
    const auto duplicate = culler.Add({1, {0, 0, 0}});
    const auto neighbour = culler.Add({1, {0, 1, 0}});
    // Cubes sharing a cell do not hide each other; only the neighbour above takes a face away.
    EXPECT_EQ(culler.VisibleFaces(duplicate), Hidden(Bit(CubeFace::PosY)));
    culler.Remove(a);
    // The duplicate still fills the cell, so the neighbour's lower face must stay hidden after the
    // first removal.
    EXPECT_EQ(culler.VisibleFaces(neighbour), Hidden(Bit(CubeFace::NegY)));
    culler.Remove(duplicate);
    EXPECT_EQ(culler.VisibleFaces(neighbour), kAllCubeFaces);
}

TEST(CubeFaceCuller, StaleHandlesReadAsNoneAndAreIgnored) {
    CubeFaceCuller culler;
    const auto a = culler.Add({1, {0, 0, 0}});
    const auto b = culler.Add({1, {1, 0, 0}});
    culler.Remove(a);
    const auto reused = culler.Add({1, {0, 0, 0}});
    // With the index equal, a handle must differ in something else for the old one to be told from
    // the new.
    EXPECT_EQ(reused.index, a.index) << "the slot is reused";
    EXPECT_FALSE(culler.Contains(a));
    culler.Remove(a);  // must not remove the new cube
    EXPECT_TRUE(culler.Contains(reused));
    EXPECT_EQ(culler.VisibleFaces(b), Hidden(Bit(CubeFace::NegX)));
    // A default handle names no cube and reads as fully visible, so nothing is hidden by mistake.
    EXPECT_EQ(culler.VisibleFaces(CubeFaceCuller::CubeHandle{}), kAllCubeFaces);
}

TEST(CubeFaceCuller, IncrementalMasksMatchARecomputationThroughABreakUp) {
    CubeBlock block(6, 5, 4);
    std::vector<size_t> order(block.cubes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The fixed seed repeats the same removal order on every run, so a failure can be reproduced.
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    std::vector<bool> present(order.size(), true);
    for (size_t step = 0; step < order.size(); ++step) {
        block.culler.Remove(block.handles[order[step]]);
        present[order[step]] = false;
        // Recomputing is the slow part, so it is done on every ninth step: after 1, 10, 19 and so
        // on up to 118 of the 120 removals.
        if (step % 9 != 0) continue;
        std::vector<CubeFaceCuller::Cube> remaining;
        std::vector<std::uint8_t> incremental;
        for (size_t i = 0; i < present.size(); ++i)
            if (present[i]) {
                // Both lists are filled in the same pass, so entry i of each belongs to the same
                // cube.
                remaining.push_back(block.cubes[i]);
                incremental.push_back(block.culler.VisibleFaces(block.handles[i]));
            }
        ASSERT_EQ(incremental, CubeFaceCuller::ComputeMasks(remaining)) << "after " << step + 1 << " removals";
    }
    EXPECT_EQ(block.culler.CubeCount(), 0u);
}

}  // namespace
}  // namespace engine
