/*
 * Turns template trees into live scene objects and live objects back into templates. Copying goes
 * in three passes: build the objects and components, set their field values, then run the create
 * hooks. References are paths that can only be resolved once the whole tree exists, so field
 * values are queued during the build, and hooks come last so that they see finished fields. The
 * opposite direction walks an object tree, reads the fields of its components, and stores a nested
 * copy as its source template plus differences whenever the structure still matches.
 */
#include "engine/core/ObjectTemplate.h"

#include <map>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// A none path succeeds with a null result, while a path that finds nothing fails with an error
// text, so callers can tell an intended null from a broken reference. An empty path that is not
// none means root itself.
bool ResolveObjectPath(const ObjectPath& path, SceneObject* root, SceneObject*& out, std::string& error) {
    if (path.none) {
        out = nullptr;
        return true;
    }
    if (!root) {
        error = "no root to resolve \"" + path.path + "\" against";
        return false;
    }
    out = path.path.empty() ? root : root->Find(path.path);
    if (!out) {
        error = "reference \"" + path.path + "\" resolves to nothing";
        return false;
    }
    return true;
}

// The inverse of ResolveObjectPath. A null argument or a target that root has no path to gives a
// default ObjectPath. The explicit false marks a real reference even when the path is empty.
ObjectPath MakeObjectPath(const SceneObject* target, const SceneObject* root) {
    if (!target || !root) return {};
    std::string p;
    if (!target->PathFrom(*root, p)) return {};
    return {p, false};
}

// State of one copy operation. Build fills both lists, then SetFields and RunCreateHooks consume
// them in that order.
struct TemplateCopier {
    Engine& engine;
    const std::string& source;
    // A field value waiting for the tree to be complete. The value points into the template's own
    // storage, so the template must stay alive and unmodified until SetFields has run.
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        const FieldValue* value;
        // The object that reference paths in this value start from; it differs between a nested
        // copy and the template around it.
        SceneObject* root;
    };
    std::vector<PendingField> fields;
    std::vector<Component*> created;
    const TemplateFilter* filter = nullptr;

    // Asked for child nodes only, so the root of a copy is never left out.
    bool Kept(const TemplateNode& child, int depth) const { return !filter || !filter->LeaveOut(child, depth); }

    void SetFields(const SceneObject& root) {
        // A target repeats one voxel thousands of times: the same fault is
        // told once per copy-made, with a count of the repeats.
        std::map<std::string, int> told;
        std::string error;
        // Queue order matters: a nested copy's base values are queued before its overrides, so an
        // override is set later and wins.
        for (const auto& pf : fields) {
            error.clear();
            if (!pf.field->set(*pf.component, *pf.value, pf.root, error)) {
                std::string where;
                pf.component->Owner().PathFrom(root, where);
                std::string text = fmt::format("Template \"{0}\": field \"{1}\" of {2} on \"{3}\": {4}", source,
                                               pf.field->name, pf.component->Type().Name(),
                                               where.empty() ? root.Name() : where, error);
                // Three identical faults give one line here at the first, and one line with "(3
                // times in all)" after the loop. The text goes in as an argument so that braces in
                // names are not read as formatting.
                if (told[text]++ == 0) Log::Error("{0}", text);
            }
        }
        for (const auto& [text, count] : told)
            if (count > 1) Log::Error("{0} ({1} times in all)", text, count);
    }

    void RunCreateHooks() {
        // The flag is tested just before each call, so a component marked dead by an earlier hook
        // in this loop is skipped.
        for (Component* c : created)
            if (!c->_dead) engine.RunCreateHooks(*c);
    }

    void AddComponents(SceneObject& o, const std::vector<TemplateComponent>& comps, SceneObject* root) {
        for (const TemplateComponent& tc : comps) {
            if (!tc.type) continue;
            std::unique_ptr<Component> c = tc.type->Create();
            Component* raw = c.get();
            o.AttachComponent(std::move(c), *tc.type, false);
            created.push_back(raw);
            for (const TemplateField& f : tc.fields)
                if (f.field) fields.push_back({raw, f.field, &f.value, root});
        }
    }

    // The parent must have its own pose already, because the hierarchy flag is derived from it: an
    // active node under an inactive parent gets false. Without a parent the node's own flag
    // decides.
    static void SetPose(SceneObject& o, const TemplateNode& n, SceneObject* parent) {
        o._name = n.name;
        o._activeSelf = n.active;
        o._activeInHierarchy = n.active && (parent ? parent->_activeInHierarchy : true);
        o._layer = n.layer;
        o._localPosition = n.position;
        o._localRotation = n.rotation;
        o._localScale = n.scale;
    }

    // A null defRoot makes the object built here the root for references below it. Children get no
    // self, so only the top object of a template copy records its source.
    SceneObject& Build(const TemplateNode& node, SceneObject* parent, SceneObject* defRoot,
                       const std::shared_ptr<const ObjectTemplate>& self, int depth = 0) {
        if (node.base) {
            // Passing no defRoot keeps the base's references inside this copy: with 100 copies of
            // one template, each resolves its paths against its own root.
            SceneObject& o = Build(node.base->Root(), parent, nullptr, node.base, depth);
            if (!node.name.empty()) o._name = node.name;
            SetPose(o, node, parent);
            // SetPose has just written the node's empty name over the object's, so the base's name
            // is put back.
            if (node.name.empty()) o._name = node.base->Root().name;
            for (const TemplateOverride& ov : node.overrides) {
                SceneObject* target = ov.path.empty() ? &o : o.Find(ov.path);
                Component* comp = nullptr;
                if (target)
                    for (const auto& c : target->_components)
                        if (&c->Type() == ov.type) {
                            comp = c.get();
                            break;
                        }
                if (!comp || !ov.field) {
                    Log::Error("Template \"{0}\": override of \"{1}\" on \"{2}\" finds no such component",
                               source, ov.field ? ov.field->name : std::string("?"), ov.path);
                    continue;
                }
                // Paths in overrides are relative to the copy, as FromObject writes them.
                fields.push_back({comp, ov.field, &ov.value, &o});
            }
            // Added parts belong to the enclosing template, so their references start from its
            // root and not from the nested copy.
            AddComponents(o, node.components, defRoot ? defRoot : &o);
            for (const TemplateNode& child : node.children)
                if (Kept(child, depth + 1)) Build(child, &o, defRoot ? defRoot : &o, nullptr, depth + 1);
            return o;
        }
        SceneObject& o = engine.CreateObject(node.name, parent);
        SetPose(o, node, parent);
        if (self) o._sourceTemplate = self;
        SceneObject* root = defRoot ? defRoot : &o;
        AddComponents(o, node.components, root);
        for (const TemplateNode& child : node.children)
            if (Kept(child, depth + 1)) Build(child, &o, root, nullptr, depth + 1);
        return o;
    }
};

SceneObject& ObjectTemplate::Instantiate(SceneObject* parent, const TemplateFilter* filter) const {
    Engine& engine = Engine::Get();
    TemplateCopier copier{engine, ResourcePath(), {}, {}, filter};
    // A shared_ptr to ourselves when we are owned by one; copies made from a
    // stack template don't record their source.
    std::shared_ptr<const ObjectTemplate> self = weak_from_this().lock();
    SceneObject& root = copier.Build(_root, parent, nullptr, self);
    root._transformVersion++;
    copier.SetFields(root);
    copier.RunCreateHooks();
    return root;
}

std::vector<SceneObject*> ObjectTemplate::InstantiateRoots(int sceneId) const {
    Engine& engine = Engine::Get();
    TemplateCopier copier{engine, ResourcePath(), {}, {}, nullptr};
    // A scratch holder stands for the scene while references resolve; it is
    // gone before any hook runs, so a reference to it reads as none.
    std::unique_ptr<SceneObject> holder(new SceneObject(engine, _root.name));
    // The holder serves as parent and as reference root, so a field under one root can refer to an
    // object under another.
    for (const TemplateNode& child : _root.children) copier.Build(child, holder.get(), holder.get(), nullptr);
    // Must run while the roots still hang below the holder, since paths are looked up from there.
    copier.SetFields(*holder);
    std::vector<SceneObject*> roots;
    for (auto& child : holder->_children) {
        SceneObject& r = *child;
        r._parent = nullptr;
        r._sceneId = sceneId;
        r._worldDirty = false;
        r.MarkTransformDirty();
        roots.push_back(&r);
        engine.AdoptRoot(std::move(child));
    }
    // Ownership of the children went to the engine in the loop; the leftover entries are dropped
    // before the holder is destroyed.
    holder->_children.clear();
    holder.reset();
    copier.RunCreateHooks();
    return roots;
}

// A nested node counts as its whole base plus its added children: a base of 3 objects with 2 plain
// children added gives 5. Filters play no part.
static size_t CountNodes(const TemplateNode& n) {
    size_t count = n.base ? n.base->ObjectCount() : 1;
    for (const auto& c : n.children) count += CountNodes(c);
    return count;
}

size_t ObjectTemplate::ObjectCount() const { return CountNodes(_root); }

namespace {

struct Describer {
    // One default-made component per type, created on first need and kept for the whole
    // description, to compare against fields a base does not list.
    std::map<const ComponentType*, std::unique_ptr<Component>> defaults;

    const Component& DefaultOf(const ComponentType& type) {
        auto& d = defaults[&type];
        if (!d) d = type.Create();
        return *d;
    }

    // Lists every field, including those still at their defaults.
    TemplateComponent DescribeComponent(const Component& c, const SceneObject& root) {
        TemplateComponent tc;
        tc.type = &c.Type();
        for (const FieldInfo& f : c.Type().Fields()) tc.fields.push_back({&f, f.get(c, &root)});
        return tc;
    }

    static void CopyPose(TemplateNode& n, const SceneObject& o) {
        n.name = o.Name();
        n.active = o.ActiveSelf();
        n.layer = o.Layer();
        n.position = o.LocalPosition();
        n.rotation = o.LocalRotation();
        n.scale = o.LocalScale();
    }

    // Field values a base template gives the component at `node`'s component slot.
    const FieldValue* BaseValue(const TemplateComponent& tc, const FieldInfo& f) {
        // Falls back to the field name when the FieldInfo addresses differ. Null means the base
        // leaves the field at its default.
        for (const auto& tf : tc.fields)
            if (tf.field == &f || (tf.field && tf.field->name == f.name)) return &tf.value;
        return nullptr;
    }

    // Matches the copy against its base; false when the structure changed.
    bool Diff(const TemplateNode& base, const SceneObject& o, const std::string& path, const SceneObject& copyRoot,
              std::vector<TemplateOverride>& out) {
        // On false, out may already hold some differences, so the caller must discard it.
        if (base.base) return false;  // nested bases are expanded instead
        if (base.children.size() != static_cast<size_t>(o.ChildCount())) return false;
        if (base.components.size() != o.Components().size()) return false;
        for (size_t i = 0; i < base.components.size(); ++i) {
            const Component& c = *o.Components()[i];
            if (base.components[i].type != &c.Type()) return false;
            for (const FieldInfo& f : c.Type().Fields()) {
                FieldValue now = f.get(c, &copyRoot);
                const FieldValue* b = BaseValue(base.components[i], f);
                // Declared outside the if because b may point to it until the comparison below.
                FieldValue def;
                if (!b) {
                    def = f.get(DefaultOf(c.Type()), nullptr);
                    b = &def;
                }
                if (!(now == *b)) out.push_back({path, &c.Type(), &f, std::move(now)});
            }
        }
        for (size_t i = 0; i < base.children.size(); ++i) {
            const TemplateNode& bc = base.children[i];
            const SceneObject& oc = o.Child(static_cast<int>(i));
            // Overrides can carry field values only, so a renamed, moved or switched child cannot
            // be expressed and the match fails. The copy's root is not compared, as its node
            // stores its own pose.
            if (bc.name != oc.Name() || bc.active != oc.ActiveSelf() || bc.layer != oc.Layer() ||
                !(bc.position == oc.LocalPosition()) || !(bc.rotation == oc.LocalRotation()) ||
                !(bc.scale == oc.LocalScale()))
                return false;
            // Paths grow from the copy's root, which is "": a child gives "Arm", its child
            // "Arm/Hand".
            if (!Diff(bc, oc, path.empty() ? oc.Name() : path + "/" + oc.Name(), copyRoot, out)) return false;
        }
        return true;
    }

    TemplateNode Describe(const SceneObject& o, const SceneObject& root, bool isRoot) {
        TemplateNode n;
        CopyPose(n, o);
        // The top object is always written out in full, even when it came from a template itself;
        // only objects below it may shrink to a base with overrides.
        if (!isRoot && o.SourceTemplate()) {
            std::vector<TemplateOverride> overrides;
            // The copy is passed as its own reference root, so its references are written in the
            // same relative form as the base's and compare equal when unchanged.
            if (Diff(o.SourceTemplate()->Root(), o, "", o, overrides)) {
                n.base = o.SourceTemplate();
                n.overrides = std::move(overrides);
                return n;
            }
        }
        for (const auto& c : o.Components())
            if (!c->IsDestroyPending()) n.components.push_back(DescribeComponent(*c, root));
        for (int i = 0; i < o.ChildCount(); ++i)
            if (!o.Child(i).IsDestroyPending()) n.children.push_back(Describe(o.Child(i), root, false));
        return n;
    }
};

}  // namespace

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromObject(const SceneObject& root) {
    Describer d;
    return std::make_shared<ObjectTemplate>(d.Describe(root, root, true));
}

}  // namespace engine
