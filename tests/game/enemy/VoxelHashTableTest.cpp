#include "TargetFixture.h"
#include "game/enemy/VoxelHashTable.h"
#include "game/enemy/Voxel.h"

using engine::Vec3Int;
using Layout = VoxelHashTable::Layout;

class VoxelHashTableTest : public TargetFixture {
protected:
    Voxel& NewVoxel() { return engine.CreateObject("v").AddComponent<Voxel>(); }
};

// Every layout answers the same: what went in is found, the first entry under
// an index stays, and an index outside the reserved cells still goes in.
TEST_F(VoxelHashTableTest, EveryLayoutFindsWhatWentInAndOnlyThat) {
    // A compact block takes the dense layout under Automatic; Hashed and the
    // map are asked for by name.
    const std::vector<Vec3Int> reserved = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    for (Layout layout : {Layout::Automatic, Layout::Hashed, Layout::StdUnorderedMap}) {
        SCOPED_TRACE(static_cast<int>(layout));
        VoxelHashTable table;
        table.Reserve(reserved, layout);
        std::vector<Voxel*> voxels;
        for (const Vec3Int& i : reserved) {
            voxels.push_back(&NewVoxel());
            EXPECT_TRUE(table.Insert(i, *voxels.back()));
        }
        Voxel& second = NewVoxel();
        EXPECT_FALSE(table.Insert({1, 0, 0}, second)) << "the first voxel keeps its index";
        Voxel& outside = NewVoxel();
        EXPECT_TRUE(table.Insert({40, -7, 3}, outside)) << "outside the reserved box";
        for (size_t i = 0; i < reserved.size(); ++i) EXPECT_EQ(table.Find(reserved[i]), voxels[i]);
        EXPECT_EQ(table.Find({40, -7, 3}), &outside);
        EXPECT_EQ(table.Find({1, 1, 0}), nullptr);
        EXPECT_EQ(table.Find({-1, 0, 0}), nullptr);
        EXPECT_EQ(table.Size(), 5u);
    }
}

TEST_F(VoxelHashTableTest, ManyInsertsIntoAHashedTableAllStayFindable) {
    VoxelHashTable table;
    table.Reserve({}, Layout::Hashed);
    std::vector<Voxel*> voxels;
    for (int i = 0; i < 300; ++i) {
        voxels.push_back(&NewVoxel());
        ASSERT_TRUE(table.Insert({i * 7, -i, i % 5}, *voxels.back()));
    }
    for (int i = 0; i < 300; ++i) EXPECT_EQ(table.Find({i * 7, -i, i % 5}), voxels[size_t(i)]) << i;
}
