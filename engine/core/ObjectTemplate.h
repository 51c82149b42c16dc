#pragma once
// An object template: a described scene object tree that can be copied into
// the scene. Nodes carry names, active flags, layers, transforms and
// components with authored field values; references are paths within the
// template. A node may be a copy of another template with overrides (a
// target lists its voxels as copies of one voxel template).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FieldValue.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

class SceneObject;
class ObjectTemplate;

struct TemplateField {
    const FieldInfo* field = nullptr;
    FieldValue value;
};

struct TemplateComponent {
    const ComponentType* type = nullptr;
    std::vector<TemplateField> fields;
};

// A field value set inside a nested template copy: on the component of
// `type` at `path` (relative to the nested copy's root, as are the paths of
// reference values).
struct TemplateOverride {
    std::string path;
    const ComponentType* type = nullptr;
    const FieldInfo* field = nullptr;
    FieldValue value;
};

struct TemplateNode {
    std::string name;
    bool active = true;
    int layer = 0;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;

    // When set, this node is a copy of `base`: its name, active flag, layer
    // and transform replace those of base's root; `overrides` set fields of
    // the copy; `components` and `children` are added to the copy's root.
    std::shared_ptr<const ObjectTemplate> base;
    std::vector<TemplateOverride> overrides;
};


// Nodes a copy leaves out, with everything below them, as if they were not
// in the template (depth 0 is the template's root; a node copied from
// another template has the depth of the node that names it).
class TemplateFilter {
public:
    virtual ~TemplateFilter() = default;
    virtual bool LeaveOut(const TemplateNode& node, int depth) const = 0;
};

class ObjectTemplate : public Asset, public std::enable_shared_from_this<ObjectTemplate> {
public:
    static constexpr const char* kAssetTypeName = "ObjectTemplate";

    ObjectTemplate() = default;
    explicit ObjectTemplate(TemplateNode root) : _root(std::move(root)) {}

    TemplateNode& Root() { return _root; }
    const TemplateNode& Root() const { return _root; }

    // Copies the tree into the scene, as a child of `parent` (its transform
    // taken relative to the parent) or as a root of the active scene. The
    // copy is findable before any OnCreate runs; then OnCreate / OnActivate
    // run in tree order. Field errors are logged and leave defaults.
    SceneObject& Instantiate(SceneObject* parent = nullptr, const TemplateFilter* filter = nullptr) const;

    // Copies the root's children as roots of scene `sceneId`; the root node
    // stands for the scene itself and makes no object, so references in the
    // template read as scene paths ("Canvas/Win"). Hooks run as for
    // Instantiate, after every root exists. Returns the new roots in order.
    std::vector<SceneObject*> InstantiateRoots(int sceneId) const;

    // Describes an existing object tree; references inside the tree become
    // paths, references outside it become none.
    static std::shared_ptr<ObjectTemplate> FromObject(const SceneObject& root);

    // Number of objects a copy makes.
    size_t ObjectCount() const;

private:
    TemplateNode _root;
};

}  // namespace engine
