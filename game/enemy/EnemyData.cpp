#include "game/enemy/EnemyData.h"

#include <cmath>
#include <limits>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Utils.h"
#include "game/enemy/Voxel.h"

using engine::Vec3;
using engine::Vec3Int;

void EnemyData::DescribeFields(engine::ComponentTypeBuilder<EnemyData>& t) { t.Field("voxelSize", &EnemyData::voxelSize); }

std::array<Vec3Int, 26> EnemyData::GetAllDirections() {
    std::array<Vec3Int, 26> out{};
    size_t n = 0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                if (x != 0 || y != 0 || z != 0) out[n++] = {x, y, z};
    return out;
}

Vec3 EnemyData::GetVoxelSize() const {
    const engine::SceneObject& root = Owner();
    for (int i = 0; i < root.ChildCount(); ++i) {
        const auto* renderer = root.Child(i).GetComponent<engine::MeshRenderer>();
        if (!renderer) continue;
        return renderer->WorldBounds().Size();
    }
    engine::Log::Warning("[경고] 복셀의 크기를 받아올 수 없습니다.");
    return {};
}

// Nearest integer with halves going to the even neighbour, in single precision.
static int32_t RoundHalfEven(float q) { return static_cast<int32_t>(std::nearbyint(q)); }

void EnemyData::SetPositionIndex() {
    voxelSize = GetVoxelSize();
    engine::SceneObject& root = Owner();
    const float big = std::numeric_limits<float>::max();
    Vec3 origin{big, big, big};
    for (int i = 0; i < root.ChildCount(); ++i) origin = engine::Min(origin, root.Child(i).Position());
    if (voxelSize.x == 0 || voxelSize.y == 0 || voxelSize.z == 0) {
        // Without a size no index means anything; leave them as they are.
        return;
    }
    for (int i = 0; i < root.ChildCount(); ++i) {
        engine::SceneObject& child = root.Child(i);
        Voxel* voxel = child.GetComponent<Voxel>();
        if (!voxel) continue;
        const Vec3 p = child.Position();
        const float qx = (p.x - origin.x) / voxelSize.x;
        const float qy = (p.y - origin.y) / voxelSize.y;
        const float qz = (p.z - origin.z) / voxelSize.z;
        voxel->index = {RoundHalfEven(qx), RoundHalfEven(qy), RoundHalfEven(qz)};
    }
}

void EnemyData::InsertVoxelInHashTable(Voxel& voxel) { VoxelHashTable.Insert(voxel.index, voxel); }

Voxel* EnemyData::GetVoxelFromHashTable(const Vec3Int& idx) const { return VoxelHashTable.Find(idx); }

void EnemyData::Init() { InitWithLayout(::VoxelHashTable::Layout::Automatic); }

void EnemyData::InitWithLayout(::VoxelHashTable::Layout layout) {
    // Children without a Voxel are not voxels: skipped everywhere, as in
    // section building.
    engine::SceneObject& root = Owner();
    std::vector<Voxel*> voxels;
    voxels.reserve(static_cast<size_t>(root.ChildCount()));
    std::vector<Vec3Int> indices;
    indices.reserve(voxels.capacity());
    for (int i = 0; i < root.ChildCount(); ++i)
        if (Voxel* v = root.Child(i).GetComponent<Voxel>()) {
            voxels.push_back(v);
            indices.push_back(v->index);
        }
    VoxelHashTable = ::VoxelHashTable{};
    VoxelHashTable.Reserve(indices, layout);

    if (voxelSize.SqrMagnitude() < 1e-10f) voxelSize = GetVoxelSize();

    for (Voxel* v : voxels) {
        InsertVoxelInHashTable(*v);
        v->isAssigned = false;
    }
    SetAllChildrenSection();
    // sectionIndex is the position of GetSection(index): the first section
    // whose colour matches the voxel found under the index and that holds
    // it. Reading that off the member lists once keeps Init linear, where
    // calling GetSection per voxel would scan them all again and again.
    for (Voxel* v : voxels) v->sectionIndex = -1;
    for (size_t s = 0; s < Sections.size(); ++s)
        for (const auto& m : Sections[s].Voxels)
            if (Voxel* v = m.Get(); v && v->sectionIndex < 0 && Core::Utils::IsSameColor(Sections[s].SectionColor, v->color))
                v->sectionIndex = static_cast<int>(s);
    // A second voxel on an index is never found by it: it takes the section
    // of the one that is (the first in child order).
    for (Voxel* v : voxels) {
        const Voxel* found = GetVoxelFromHashTable(v->index);
        v->sectionIndex = found ? found->sectionIndex : -1;
    }
}

void EnemyData::SetAllChildrenSection() {
    engine::SceneObject& root = Owner();
    for (int i = 0; i < root.ChildCount(); ++i) {
        Voxel* v = root.Child(i).GetComponent<Voxel>();
        if (!v || v->isAssigned) continue;
        Section section;
        section.SectionColor = v->color;
        AssignVoxelToSection(*v, section);
        Sections.push_back(std::move(section));
    }
}

void EnemyData::AssignVoxelToSection(Voxel& seed, Section& section) {
    // Depth-first pre-order with an explicit stack: each frame remembers the
    // next offset to try, so the visiting order is that of the recursion.
    // A voxel already in the section has isAssigned set, which covers the
    // "already a member" test.
    if (seed.isAssigned) return;
    static const std::array<Vec3Int, 26> dirs = GetAllDirections();
    struct Frame {
        Voxel* voxel;
        int next;
    };
    std::vector<Frame> stack;
    section.Voxels.push_back(seed);
    seed.isAssigned = true;
    stack.push_back({&seed, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        Voxel* found = nullptr;
        while (top.next < 26) {
            const Vec3Int at = top.voxel->index + dirs[static_cast<size_t>(top.next++)];
            Voxel* n = GetVoxelFromHashTable(at);
            if (n && !n->isAssigned && Core::Utils::IsSameColor(n->color, section.SectionColor)) {
                found = n;
                break;
            }
        }
        if (!found) {
            stack.pop_back();
            continue;
        }
        section.Voxels.push_back(*found);
        found->isAssigned = true;
        stack.push_back({found, 0});
    }
}

EnemyData::Section* EnemyData::GetSection(const Vec3Int& idx) {
    Voxel* v = GetVoxelFromHashTable(idx);
    if (!v) return nullptr;
    for (Section& s : Sections) {
        if (!Core::Utils::IsSameColor(s.SectionColor, v->color)) continue;
        for (const auto& m : s.Voxels)
            if (m.Get() == v) return &s;
    }
    return nullptr;
}
