/*
 * Drives a four-step conversion, one step for each Return press, with three ready flags recording
 * how far it has come. The grid step walks the source model's world bounds with a probe object,
 * fires short rays at the source collider from six sides, and instantiates a cell under voxelModel
 * only where a ray hits. The directions that hit are stored on the cell's VoxelPreProcessor, which
 * the colouring step later uses to sample the texture. The last step swaps that helper for a Voxel
 * carrying the painted colour and then fills in the parent's EnemyData and Enemy. The order
 * matters: colour needs the stored directions, and the final step reads the painted material and
 * removes the helpers.
 */
#include "game/objectgenerator/VoxelModelGenerator.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/DefaultText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/Voxel.h"
#include "game/objectgenerator/VoxelPreProcessor.h"

namespace ObjectGenerator {

using engine::Log;
using engine::SceneObject;
using engine::Vec3;

namespace {

// The touching test's directions, in the order it tries them.
constexpr Vec3 kDirections[6] = {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

// The world-space area of the model's surface.
double SurfaceArea(const SceneObject& model) {
    const auto* renderer = model.GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->mesh) return 0;
    const auto& positions = renderer->mesh->Positions();
    const auto& indices = renderer->mesh->Indices();
    double area = 0;
    // Written as t + 2 < size rather than t < size - 2, because size() is unsigned and would wrap
    // round on an empty index list. An incomplete last triple is skipped too.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vec3 a = model.TransformPoint(positions[indices[t]]);
        const Vec3 b = model.TransformPoint(positions[indices[t + 1]]);
        const Vec3 c = model.TransformPoint(positions[indices[t + 2]]);
        // Half the length of the cross product of two edges is the triangle's area: edges (2,0,0)
        // and (0,3,0) give length 6, so area 3. The length ignores winding, so triangles cannot
        // cancel each other out.
        area += 0.5 * static_cast<double>(engine::Cross(b - a, c - a).Magnitude());
    }
    return area;
}

// What this machine can still give: the kernel's estimate of memory
// available without swapping, else the free pages.
double AvailableMemoryBytes() {
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        // -1 stands for "line not found", which keeps a genuine reading of 0 kB apart from a
        // kernel that does not report the value.
        double kb = -1;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "MemAvailable: %lf kB", &kb) == 1) break;
        std::fclose(f);
        if (kb >= 0) return kb * 1024.0;
    }
    // Reached when the file cannot be opened or has no such line. The factors become doubles
    // before multiplying, so the product cannot overflow a long.
    return static_cast<double>(sysconf(_SC_AVPHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Nearest integer, halves to even.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// Registers the settings only; the step flags, the layer mask and the two counters are run-time
// state and are left out.
void VoxelModelGenerator::DescribeFields(engine::ComponentTypeBuilder<VoxelModelGenerator>& t) {
    t.Field("original", &VoxelModelGenerator::original)
        .Field("voxelModel", &VoxelModelGenerator::voxelModel)
        .Field("voxelPrefab", &VoxelModelGenerator::voxelPrefab)
        .Field("voxelSize", &VoxelModelGenerator::voxelSize)
        .Field("voxelSensitivity", &VoxelModelGenerator::voxelSensitivity)
        .Field("colorLevel", &VoxelModelGenerator::colorLevel);
}

// The checks run in dependency order: `original` is tested before it is dereferenced. Voxelize
// relies on a true result to use the renderer, the collider, the parent and the template without
// testing them again.
bool VoxelModelGenerator::HasSetting() const {
    if (!original) {
        Log::Error("VoxelModelGenerator: no source model (original) is set");
        return false;
    }
    if (!original->GetComponent<engine::MeshRenderer>() || !OriginalCollider()) {
        Log::Error("VoxelModelGenerator: the source model \"{0}\" needs a mesh renderer and a mesh collider",
                   original->Name());
        return false;
    }
    if (!voxelModel) {
        Log::Error("VoxelModelGenerator: no parent for the cells (voxelModel) is set");
        return false;
    }
    if (!voxelPrefab) {
        Log::Error("VoxelModelGenerator: no voxel template (voxelPrefab) is set");
        return false;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(voxelSize > 0.0f)) {
        Log::Error("VoxelModelGenerator: the voxel size {0} is not above 0", voxelSize);
        return false;
    }
    return true;
}

engine::MeshCollider* VoxelModelGenerator::OriginalCollider() const {
    SceneObject* o = original.Get();
    return o ? o->GetComponent<engine::MeshCollider>() : nullptr;
}

void VoxelModelGenerator::OnFirstFrame() {
    // Read only by IsVoxelOutside; the touching test identifies the source by its collider
    // instead.
    _layerMask = static_cast<int>(engine::Layers::MaskOf(engine::Layers::NameToLayer("OriginalModel")));
    // Scales the template itself, so this has to come before MakeCell copies it. Changing
    // voxelSize later alters the grid step but not this scale.
    if (voxelPrefab) voxelPrefab->Root().scale = {voxelSize, voxelSize, voxelSize};
    if (!original || !original->GetComponent<engine::MeshRenderer>()) {
        Log::Error("VoxelModelGenerator: no source model with a renderer to measure");
        return;
    }
    const Vec3 s = original->GetComponent<engine::MeshRenderer>()->WorldBounds().Size();
    // The volume of the bounding box in world units, used only as the total in the progress
    // messages. Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    maxVoxelCount = RoundHalfEven(s.x * s.y * s.z);
    Log::Info("BB: {0} => Max. voxel count: {1}", engine::DefaultText(s), maxVoxelCount);
}

void VoxelModelGenerator::OnFrame() {
    if (engine::Input::KeyWentDown(engine::Key::Return)) RunNextStep();
}

// The flags accumulate and are not cleared here, so the furthest one has to be tested first. After
// the second step both _insideCheckReady and _colorSettingReady are true, and testing the former
// first would repeat that step for ever. Once _finalSettingReady is set, every further press runs
// the last step again.
void VoxelModelGenerator::RunNextStep() {
    if (_finalSettingReady)
        ClearPreProcessorsAndInit();
    else if (_colorSettingReady)
        SetColor();
    else if (_insideCheckReady)
        DestroyOutsideVoxels();
    else
        Voxelize();
}

// Does all its checking before it makes anything. An early return leaves _insideCheckReady false,
// so the next press tries this step again.
void VoxelModelGenerator::Voxelize() {
    if (!HasSetting()) return;
    const engine::Bounds bounds = original->GetComponent<engine::MeshRenderer>()->WorldBounds();
    double cells = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // Rounds up because a partly covered cell still takes a grid position: extents of 10, 4
        // and 2.5 at size 1 give 10 * 4 * 3 = 120.
        cells *= std::ceil((bounds.max[axis] - bounds.min[axis]) / voxelSize);
        // The grid's loops step by the voxel size: one too small to move a coordinate never ends.
        if (bounds.min[axis] + voxelSize == bounds.min[axis] || bounds.max[axis] + voxelSize == bounds.max[axis]) {
            // A float at 16777216 plus 1 is still 16777216, so a loop over x would stand still
            // there. Both ends are tested because float spacing grows with magnitude, and either
            // end may be the larger one.
            Log::Error("VoxelModelGenerator: the voxel size {0} is too small for the coordinates of \"{1}\"", voxelSize,
                       original->Name());
            return;
        }
    }
    // Only cells that touch the surface are made: a few per cell-sized patch
    // of it, never more than the grid holds.
    const double made = std::min(cells, kCellsPerSurfacePatch * SurfaceArea(*original) / (voxelSize * voxelSize));
    // A cube of side 100 at voxelSize 1 has a surface of 60000, so at most 4 * 60000 = 240000
    // cells are expected out of 1000000 grid positions. At 8192 bytes each that makes 1875 MB.
    const double needed = made * kBytesPerCell;
    const double available = AvailableMemoryBytes();
    if (needed > available) {
        Log::Error("VoxelModelGenerator: the grid over \"{0}\" ({1} cells) would need about {2:.0f} MB for the cells "
                   "it makes, more than the {3:.0f} MB of memory available",
                   original->Name(), cells, needed / 1048576.0, available / 1048576.0);
        return;
    }
    Log::Info("VoxelModelGenerator: {0} cells in the grid over \"{1}\", at most about {2:.0f} to make ({3:.0f} MB)", cells,
              original->Name(), made, needed / 1048576.0);
    Log::Info("큐브 생성 시작");
    // The parent is moved before it has cells, since moving it afterwards would carry them away
    // from the places where they were tested.
    voxelModel->SetPosition(original->Position());
    CreateCubesAroundModel();
    // Set only after the whole grid has been walked, which makes the next press move on.
    _insideCheckReady = true;
    Log::Info("외부 복셀 제거 준비 완료");
}

// Places the cell at the grid corner it is given; the callers add the half-scale offset. The
// identity rotation replaces whatever the copy took from the template or its parent, keeping cells
// aligned with the grid.
SceneObject& VoxelModelGenerator::MakeCell(const Vec3& worldPosition) {
    SceneObject& cell = voxelPrefab->Instantiate(voxelModel.Get());
    cell.SetPosition(worldPosition);
    cell.SetRotation(engine::Quat::Identity());
    return cell;
}

// Visits the grid positions in x, y, z order, tests each one through the probe and makes a cell
// only on a hit. Voxelize must have checked the settings first, because nothing is tested for null
// here.
void VoxelModelGenerator::CreateCubesAroundModel() {
    const engine::Bounds bounds = original->GetComponent<engine::MeshRenderer>()->WorldBounds();
    const Vec3 m = bounds.min, M = bounds.max;
    engine::MeshCollider* collider = OriginalCollider();
    // Nearly every cell of a fine grid lies away from the surface and would
    // be made only to be removed again. A cell is tested where it would stand
    // (worked out on a probe under the same parent, so the position is the
    // one a made cell gets to the last bit) and made only when it touches.
    SceneObject& probe = engine::Engine::Get().CreateObject("CellProbe", voxelModel.Get());
    std::vector<Vec3> touching;
    // The upper bound is exclusive: from 0 to 2.5 at size 1 the loop visits 0, 1 and 2, which
    // agrees with the rounded-up count in Voxelize.
    for (float x = m.x; x < M.x; x += voxelSize) {
        for (float y = m.y; y < M.y; y += voxelSize) {
            for (float z = m.z; z < M.z; z += voxelSize) {
                probe.SetPosition({x, y, z});
                // The same two operations, in the same order, as MakeCell followed by the shift of
                // the made cell below. Change both places together, or cells will stand somewhere
                // other than where they were tested.
                probe.SetPosition(probe.Position() + Owner().LocalScale() * 0.5f);
                // Counts every grid position visited, not the cells made.
                ++currentVoxel;
                if (currentVoxel % 100 == 0) Log::Info("Create voxel: {0} / {1}", currentVoxel, maxVoxelCount);
                // TouchingDirections appends, so directions left from the previous position would
                // otherwise be credited to this one.
                touching.clear();
                if (!TouchingDirections(probe.Position(), collider, touching)) continue;
                SceneObject& cell = MakeCell({x, y, z});
                cell.SetPosition(cell.Position() + Owner().LocalScale() * 0.5f);
                // The list is copied into the component, which leaves `touching` free for reuse at
                // the next position.
                cell.AddComponent<VoxelPreProcessor>().touchingDirections = touching;
                if (auto* box = cell.GetComponent<engine::BoxCollider>()) box->SetSize(box->Size() * voxelSensitivity);
            }
        }
    }
    // Detached first, so that the later steps, which walk the parent's children, do not meet the
    // probe however late its destruction takes effect.
    probe.SetParent(nullptr);
    probe.Destroy();
}

// Each ray starts one voxelSize out along d and runs back through the centre to one voxelSize
// beyond it. At size 1 and y = 0.5, the upward direction is tested from y = 1.5 down to -0.5.
// Directions are appended in kDirections order, and the result is true when at least one was
// added.
bool VoxelModelGenerator::TouchingDirections(const Vec3& position, const engine::Collider* originalCollider,
                                             std::vector<Vec3>& directions) const {
    bool touching = false;
    for (const Vec3& d : kDirections) {
        engine::RaycastHit hit;
        // No layer mask is used: a hit on another collider simply does not count. The null test
        // keeps an empty hit from matching a null originalCollider.
        if (engine::Physics::Raycast(position + d * voxelSize, -d, hit, 2.0f * voxelSize) && hit.collider &&
            hit.collider == originalCollider) {
            directions.push_back(d);
            touching = true;
        }
    }
    return touching;
}

// Runs the same ray test on an existing cell, adding to the list it already holds; start from an
// empty list, or directions will be entered twice.
bool VoxelModelGenerator::IsTouchingOriginal(SceneObject& voxel, const engine::Collider* originalCollider) {
    auto* pre = voxel.GetComponent<VoxelPreProcessor>();
    if (!pre) {
        Log::Error("VoxelPreProcessor component not found on voxel.");
        return false;
    }
    return TouchingDirections(voxel.Position(), originalCollider, pre->touchingDirections);
}

// The pointers must not be null. Victims are gathered beforehand, so a caller need not destroy
// children while walking them.
void VoxelModelGenerator::DestroyVoxels(const std::vector<SceneObject*>& victims) {
    for (SceneObject* v : victims) v->Destroy();
}

void VoxelModelGenerator::DestroyOutsideVoxels() {
    Log::Info("외부 복셀 제거 시작");
    // Step 1 already removed every cell that does not touch the model.
    _colorSettingReady = true;
    Log::Info("색깔 지정 준비 완료");
}

// Children without a VoxelPreProcessor are passed over. If the parent is gone nothing is painted,
// yet the flag is still set, and the next step logs the missing parent.
void VoxelModelGenerator::SetColor() {
    Log::Info("색깔 지정 시작");
    if (SceneObject* parent = voxelModel.Get()) {
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (auto* pre = parent->Child(i).GetComponent<VoxelPreProcessor>()) pre->ChangeColor(colorLevel);
    }
    _finalSettingReady = true;
    Log::Info("복셀 초기화 준비 완료");
}

void VoxelModelGenerator::ClearPreProcessorsAndInit() {
    SceneObject* parent = voxelModel.Get();
    if (!parent) {
        Log::Error("VoxelModelGenerator: no parent for the cells (voxelModel) is set");
        return;
    }
    engine::Engine& engine = engine::Engine::Get();
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (!parent->Child(i).ActiveSelf()) parent->Child(i).Destroy();
    for (int i = 0; i < parent->ChildCount(); ++i) {
        SceneObject& cell = parent->Child(i);
        // Undoes the voxelSensitivity factor applied when the cell was made: a unit box enlarged
        // to 1.2 goes back to 1.
        if (auto* box = cell.GetComponent<engine::BoxCollider>()) box->SetSize({1, 1, 1});
        // A further press finishes the same cells again instead of stacking components.
        Voxel* voxel = cell.GetComponent<Voxel>();
        if (!voxel) voxel = &cell.AddComponent<Voxel>();
        // Takes the colour SetColor painted on the material, so painting has to come first.
        if (auto* renderer = cell.GetComponent<engine::MeshRenderer>()) voxel->color = renderer->GetMaterial().color;
        if (auto* pre = cell.GetComponent<VoxelPreProcessor>()) engine.Destroy(*pre);
    }
    EnemyData* data = parent->GetComponent<EnemyData>();
    if (!data) data = &parent->AddComponent<EnemyData>();
    // Emptied so that sections from an earlier press do not linger. This part follows the loop
    // over the cells, so the children already carry their Voxel components when the data is set
    // up.
    data->Sections.clear();
    data->SetPositionIndex();
    data->Init();
    Enemy* enemy = parent->GetComponent<Enemy>();
    if (!enemy) enemy = &parent->AddComponent<Enemy>();
    enemy->data = data;
    Log::Info("복셀 오브젝트 생성 완료");
}

// Decides by parity: along each stored direction it counts source hits on the way out and on the
// way back. An even total, such as 0 or 2, means outside at once; an odd one passes on to the next
// direction. A cell with no stored directions is reported as not outside.
bool VoxelModelGenerator::IsVoxelOutside(SceneObject& voxel, const engine::Collider* originalCollider) {
    auto* pre = voxel.GetComponent<VoxelPreProcessor>();
    if (!pre || !original || !original->GetComponent<engine::MeshRenderer>()) return false;
    // The diagonal of the bounds is the longest distance within them, so a ray of this length from
    // a point inside gets clear of the model.
    const float L = original->GetComponent<engine::MeshRenderer>()->WorldBounds().Size().Magnitude();
    const auto mask = static_cast<engine::LayerMask>(_layerMask);
    const Vec3 position = voxel.Position();
    for (const Vec3& d : pre->touchingDirections) {
        int count = 0;
        for (const auto& hit : engine::Physics::RaycastAll(position, d, L, mask))
            if (hit.collider == originalCollider) ++count;
        for (const auto& hit : engine::Physics::RaycastAll(position + d.Normalized() * L, -d, L, mask))
            if (hit.collider == originalCollider) ++count;
        if (count % 2 == 0) return true;
    }
    return false;
}

// Tests the whole box for overlap rather than single corners, and anything on the source's layer
// counts. Cells from MakeCell have identity rotation, so their world-aligned bounds match the box
// being tested.
bool VoxelModelGenerator::IsAnyCornerInside(const engine::Collider& voxelCollider, const engine::Collider*) {
    const engine::Bounds b = voxelCollider.WorldBounds();
    const int layer = original ? original->Layer() : engine::Layers::NameToLayer("OriginalModel");
    return !engine::Physics::OverlapBox(b.Center(), b.Extents(), voxelCollider.Owner().Rotation(),
                                        engine::Layers::MaskOf(layer))
                .empty();
}

// Fills the whole grid without a touching test, starting one voxelSize before the bounds. Bounds
// from 0 to 3 at size 1 give -1, 0, 1 and 2 on each axis, hence 64 cells. Their touchingDirections
// stay empty.
void VoxelModelGenerator::CreateCubesAroundModelLegacy() {
    if (!HasSetting()) return;
    const engine::Bounds bounds = original->GetComponent<engine::MeshRenderer>()->WorldBounds();
    Log::Info("BB = {0} -> {1}", engine::DefaultText(bounds.min), engine::DefaultText(bounds.max));
    const Vec3 m = bounds.min, M = bounds.max;
    for (float x = m.x - voxelSize; x < M.x; x += voxelSize)
        for (float y = m.y - voxelSize; y < M.y; y += voxelSize)
            for (float z = m.z - voxelSize; z < M.z; z += voxelSize) {
                SceneObject& cell = MakeCell({x, y, z});
                cell.SetPosition(cell.Position() + Owner().LocalScale() * 0.5f);
                if (auto* box = cell.GetComponent<engine::BoxCollider>()) box->SetSize(box->Size() * voxelSensitivity);
                cell.AddComponent<VoxelPreProcessor>();
            }
}

// Removes cells that have no collider or do not overlap the source mesh. A non-null target implies
// that `original` is set, which allows the dereferences below. Only the yes or no answer is used;
// direction and distance are discarded.
void VoxelModelGenerator::CheckCollisionLegacy() {
    engine::MeshCollider* target = OriginalCollider();
    SceneObject* parent = voxelModel.Get();
    if (!target || !parent) return;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        SceneObject& cell = parent->Child(i);
        auto* collider = cell.GetComponent<engine::Collider>();
        Vec3 direction;
        float distance = 0;
        if (!collider || !engine::Physics::ComputePenetration(*collider, cell.Position(), cell.Rotation(), *target,
                                                              original->Position(), original->Rotation(), direction,
                                                              distance))
            cell.Destroy();
    }
}

}  // namespace ObjectGenerator
