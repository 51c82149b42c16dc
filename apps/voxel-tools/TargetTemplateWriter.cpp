/*
 * Turns a voxel model into a template file: Collect reads index and colour from a live object's
 * children, Build makes a template tree from such a list, and Save checks the input, calls Build
 * and writes the result. Collect and Save share nothing but the TargetVoxel list, so the caller
 * may make or change one in between.
 */
#include "apps/voxel-tools/TargetTemplateWriter.h"

#include <algorithm>
#include <climits>

#include "engine/assets/TemplateWriter.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/Voxel.h"

namespace VoxelTools {

using namespace engine;

std::shared_ptr<ObjectTemplate> TargetTemplateWriter::Build(const std::string& name, const std::vector<TargetVoxel>& voxels,
                                                            const std::shared_ptr<const ObjectTemplate>& voxel,
                                                            const Quat& rotation) {
    const ComponentType& voxelType = RegisterComponent<Voxel>();
    const ComponentType& dataType = RegisterComponent<EnemyData>();
    TemplateNode target;
    target.name = name;
    target.rotation = rotation;
    target.components.push_back({&RegisterComponent<Enemy>(), {}});
    target.components.push_back({&dataType, {{dataType.FindField("voxelSize"), FieldValue(Vec3{1, 1, 1})}}});
    // The bounds start inside out, so the first voxel sets both corners whatever the sign of its
    // index.
    Vec3Int lo{INT_MAX, INT_MAX, INT_MAX}, hi{INT_MIN, INT_MIN, INT_MIN};
    for (const TargetVoxel& v : voxels) {
        lo = {std::min(lo.x, v.index.x), std::min(lo.y, v.index.y), std::min(lo.z, v.index.z)};
        hi = {std::max(hi.x, v.index.x), std::max(hi.y, v.index.y), std::max(hi.z, v.index.z)};
    }
    // The middle of the occupied range, not the average of the voxels. Multiplying by 0.5f keeps
    // the half: indices 0 to 3 give 1.5 and places from -1.5 to 1.5, while 0 to 2 give 1 and
    // places from -1 to 1.
    const Vec3 middle{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    for (const TargetVoxel& v : voxels) {
        TemplateNode copy;
        copy.base = voxel;
        copy.layer = voxel->Root().layer;  // a copy's own layer replaces the template's
        copy.position = Vec3{float(v.index.x), float(v.index.y), float(v.index.z)} - middle;
        copy.overrides.push_back({"", &voxelType, voxelType.FindField("color"), FieldValue(v.color)});
        copy.overrides.push_back({"", &voxelType, voxelType.FindField("index"), FieldValue(v.index)});
        target.children.push_back(copy);
    }
    return std::make_shared<ObjectTemplate>(target);
}

std::vector<TargetVoxel> TargetTemplateWriter::Collect(const SceneObject& model) {
    std::vector<TargetVoxel> out;
    for (int i = 0; i < model.ChildCount(); ++i) {
        const SceneObject& child = model.Child(i);
        // An object waiting to be destroyed is still among the children here, so without this test
        // a removed voxel would be saved.
        if (child.IsDestroyPending()) continue;
        if (const Voxel* v = child.GetComponent<Voxel>()) out.push_back({v->index, v->color});
    }
    return out;
}

bool TargetTemplateWriter::Save(const std::string& name, const std::vector<TargetVoxel>& voxels,
                                const std::shared_ptr<const ObjectTemplate>& voxel, const std::filesystem::path& file,
                                const Quat& rotation) {
    // Both refusals come before the folder is made, so they leave the disk untouched. Build reads
    // the voxel template's root without a null check and relies on the second one.
    if (voxels.empty()) {
        Log::Error("The target '{0}' has no voxels; nothing is written to {1}", name, file.string());
        return false;
    }
    if (!voxel) {
        Log::Error("No voxel template to build the target '{0}' from; nothing is written", name);
        return false;
    }
    // The error_code form does not throw, and its result is left unread: a bare file name has an
    // empty parent path, which must not stop the save. The outcome is the one TemplateWriter::Save
    // returns.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return TemplateWriter::Save(*Build(name, voxels, voxel, rotation), file);
}

}  // namespace VoxelTools
