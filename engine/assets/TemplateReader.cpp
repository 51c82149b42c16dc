/*
 * Turns the JSON text of a template or scene into a TemplateNode tree and wraps it in an
 * ObjectTemplate. Read parses the text, ReadNode walks the objects recursively, and
 * CheckReferences then resolves the reference paths queued on the way, since a field may name an
 * object that comes later in the file. Faults are collected in _errors and _errorCount instead of
 * stopping the walk, so one run can report many; a single fault makes the result nullptr. A nested
 * template is loaded on first use and kept in _nested, which outlasts a call to Read.
 */
#include "engine/assets/TemplateReader.h"

#include <cmath>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/assets/LayerNaming.h"
#include "engine/core/Log.h"

namespace engine {

// The object being read, for "Target/Body" in messages; built into text
// only when something is wrong.
struct TemplateReader::NodeCtx {
    // These form a chain on the stack, one for each ReadNode call in progress. `name` points at
    // the node's own name, so a path built later shows whatever name has been read by then.
    const NodeCtx* parent = nullptr;
    const std::string* name = nullptr;

    std::string Path() const {
        std::string out;
        // Walks from the object up to the root and puts each name in front: first "Body", then
        // "Target/Body".
        for (const NodeCtx* p = this; p; p = p->parent) {
            const std::string part = p->name && !p->name->empty() ? *p->name : std::string("(unnamed)");
            out = out.empty() ? part : part + "/" + out;
        }
        return out;
    }
};

// A reference waiting for CheckReferences. The object path is kept as text because the NodeCtx
// chain it came from is gone by the time the tree is complete.
struct TemplateReader::PendingRef {
    int line;
    std::string objectPath;
    std::string field;
    std::string path;
};

namespace {

// A copy without a name of its own goes by the name of its template's root, looking one level
// down.
const std::string& EffectiveName(const TemplateNode& n) {
    return n.name.empty() && n.base ? n.base->Root().name : n.name;
}

// Children in the order a copy makes them: the nested template's, then the node's own.
void EffectiveChildren(const TemplateNode& n, std::vector<const TemplateNode*>& out) {
    // The recursion covers a template whose root is itself a copy. The pointers lead into the
    // nested templates' own nodes, so those templates must stay alive while the list is in use.
    // `out` is appended to, not cleared.
    if (n.base) EffectiveChildren(n.base->Root(), out);
    for (const TemplateNode& c : n.children) out.push_back(&c);
}

// Looks at the node itself and at the template roots it is copied from, not at children. Types are
// compared by address.
bool HasComponent(const TemplateNode& n, const ComponentType* type) {
    if (n.base && HasComponent(n.base->Root(), type)) return true;
    for (const TemplateComponent& c : n.components)
        if (c.type == type) return true;
    return false;
}

// Resolves like SceneObject::Find on the copy: the first child of each name.
const TemplateNode* Resolve(const TemplateNode& root, std::string_view path) {
    // An empty path gives the root itself. For "Cube/Lid" the first round finds "Cube" among the
    // root's children and leaves "Lid" in `path`; the second finds "Lid" among the children of
    // "Cube".
    const TemplateNode* cur = &root;
    std::vector<const TemplateNode*> children;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/A//B/" resolves like "A/B".
        if (part.empty()) continue;
        children.clear();
        EffectiveChildren(*cur, children);
        const TemplateNode* next = nullptr;
        for (const TemplateNode* c : children)
            if (EffectiveName(*c) == part) {
                next = c;
                break;
            }
        // There is no going back: when the first child named "A" has no "B", a second child named
        // "A" is not tried.
        if (!next) return nullptr;
        cur = next;
    }
    return cur;
}

bool IsReference(FieldKind k) { return k == FieldKind::ObjectRef || k == FieldKind::ComponentRef; }

// Calls `f` for the object paths in a value, whether it is a list or a single scalar; scalars of
// other kinds are passed over.
template <typename F>
void ForEachPath(const FieldValue& v, F&& f) {
    if (v.isList) {
        for (const FieldScalar& s : v.list)
            if (auto* p = std::get_if<ObjectPath>(&s)) f(*p);
    } else if (auto* p = std::get_if<ObjectPath>(&v.scalar)) {
        f(*p);
    }
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

TemplateReader::TemplateReader(std::string fileName, TemplateFileKind kind)
    : _fileName(std::move(fileName)), _kind(kind) {}

// Defined here because destroying the vector of PendingRef needs the complete type, which the
// header only declares.
TemplateReader::~TemplateReader() = default;

// Counting goes on past the limit, because Read rejects a file by _errorCount and LogErrors
// reports how many messages were left out.
void TemplateReader::Error(int line, const std::string& objectPath, const std::string& what) {
    ++_errorCount;
    if (_errors.size() >= kMaxLoggedErrors) return;
    _errors.push_back(_fileName + ":" + std::to_string(line) + ": " + objectPath + ": " + what);
}

// Tests the limit before the path is built, so that no text is made for a message that would be
// dropped. The early return has to count the error itself, as the other overload is not reached.
void TemplateReader::Error(int line, const NodeCtx* ctx, const std::string& what) {
    if (_errors.size() >= kMaxLoggedErrors) {
        ++_errorCount;
        return;
    }
    Error(line, ctx ? ctx->Path() : std::string("(root)"), what);
}

void TemplateReader::LogErrors() {
    for (const std::string& e : _errors) Log::Error("{0}", e);
    // With 25 faults, 20 messages are logged, followed by "5 more errors".
    if (_errorCount > _errors.size()) Log::Error("{0}: {1} more errors", _fileName, _errorCount - _errors.size());
}

std::shared_ptr<ObjectTemplate> TemplateReader::ReadFile(const std::filesystem::path& file) {
    std::string text;
    if (!TextAsset::ReadAll(file, text)) {
        // Replaces the messages of an earlier run, since Read, which clears them, is not reached
        // on this way out.
        _errors.assign(1, _fileName + ": cannot be read");
        _errorCount = 1;
        LogErrors();
        return nullptr;
    }
    return Read(text);
}

std::shared_ptr<ObjectTemplate> TemplateReader::Read(std::string_view text) {
    // A reader can be used again: faults and queued references belong to one run. _nested is kept,
    // so a nested template that changes between two runs is not loaded anew by the same reader.
    _errors.clear();
    _errorCount = 0;
    _pendingRefs.clear();

    JsonDocument doc;
    std::string parseError;
    if (!doc.Parse(text, parseError)) {
        // "line:column: what" becomes "file:line:column: malformed JSON: what".
        const size_t split = parseError.find(": ");
        // For "3:5: bad value" `split` is 3, so "3:5" goes behind the file name and "bad value"
        // behind "malformed JSON: ".
        _errors.assign(1, _fileName + ":" + parseError.substr(0, split) + ": malformed JSON: " +
                              (split == std::string::npos ? parseError : parseError.substr(split + 2)));
        _errorCount = 1;
        LogErrors();
        return nullptr;
    }
    TemplateNode root;
    const JsonNode top = doc.Root();
    if (!top.IsObject()) {
        Error(top.Line(), nullptr, "the file must hold one object, the root");
    } else {
        ReadNode(top, nullptr, root, true);
        // Runs even when ReadNode has found faults, so that both kinds are reported together. A
        // nested template that failed to load leaves its objects out of the tree, so references
        // into it are reported as well.
        CheckReferences(root);
    }
    if (_errorCount > 0) {
        LogErrors();
        return nullptr;
    }
    return std::make_shared<ObjectTemplate>(std::move(root));
}

std::shared_ptr<const ObjectTemplate> TemplateReader::LoadNested(const std::string& path, int line,
                                                                 const NodeCtx* ctx) {
    // A failed load is remembered too, as nullptr: the template is tried once, but each copy that
    // names it gets an error with its own line.
    auto it = _nested.find(path);
    if (it == _nested.end()) {
        std::shared_ptr<const ObjectTemplate> t =
            _nestedLoader ? _nestedLoader(path) : Resources::Load<ObjectTemplate>(path);
        it = _nested.emplace(path, std::move(t)).first;
    }
    if (!it->second) Error(line, ctx, "nested template \"" + path + "\" could not be loaded");
    return it->second;
}

// Fills `out` from one object and recurses into its children. `out` must stay at its address until
// the call returns, because the NodeCtx chain of the objects below points at its name. A faulty
// key is noted and skipped, and the rest of the object is still read.
void TemplateReader::ReadNode(const JsonNode& j, const NodeCtx* parent, TemplateNode& out, bool isRoot) {
    if (!j.IsObject()) {
        Error(j.Line(), parent, "an object must be written as {...}, found " + j.Quote());
        return;
    }
    const bool sceneRoot = isRoot && _kind == TemplateFileKind::Scene;
    NodeCtx ctx{parent, &out.name};

    // A copy starts as its template's root.
    JsonNode tpl;
    // Looked up ahead of the key loop, so that the object's own keys win over the template's
    // values wherever "template" stands in the file.
    const bool isCopy = j.Find("template", tpl);
    if (isCopy) {
        if (sceneRoot) {
            Error(tpl.Line(), parent, "a scene file's root holds only \"name\" and \"children\"");
        } else if (!tpl.IsString()) {
            // Reported under the parent, as this object's name has not been read yet.
            Error(tpl.Line(), parent, "\"template\" must be a resource path (string)");
        } else if (auto base = LoadNested(std::string(tpl.AsString()), tpl.Line(), parent)) {
            // Only the root's name, flags, layer and transform are copied; its components and
            // children stay in the nested template and are reached through `base`. A template root
            // at [0, 1, 0] puts a copy without "position" at [0, 1, 0] too.
            const TemplateNode& b = base->Root();
            out.name = EffectiveName(b);
            out.active = b.active;
            out.layer = b.layer;
            out.position = b.position;
            out.rotation = b.rotation;
            out.scale = b.scale;
            out.base = std::move(base);
        }
    }
    // The name first: messages about the children name their parent.
    JsonNode name;
    if (j.Find("name", name) && name.IsString()) out.name = std::string(name.AsString());

    JsonNode set;
    bool hasSet = false;
    for (size_t m = 0; m < j.Size(); ++m) {
        const std::string_view key = j.KeyAt(m);
        const JsonNode v = j[m];
        const int line = j.KeyLineAt(m);
        if (sceneRoot && key != "name" && key != "children") {
            Error(line, &ctx, "a scene file's root holds only \"name\" and \"children\", not " + Quoted(key));
            continue;
        }
        if (key == "name") {
            if (!v.IsString()) Error(line, parent, "\"name\" must be a string");
        } else if (key == "active") {
            if (v.IsBool()) out.active = v.AsBool();
            else Error(line, &ctx, "\"active\" must be true or false");
        } else if (key == "layer") {
            int layer = -1;
            // A number from 0 to kCount - 1 is taken as it is. A number outside that range is no
            // string either, so it ends in the last branch as an error.
            if (v.AsInt(layer) && layer >= 0 && layer < LayerNaming::kCount) {
                out.layer = layer;
            } else if (v.IsString()) {
                if (auto named = LayerNaming::Find(v.AsString())) out.layer = *named;
                else Error(line, &ctx, "unknown layer " + Quoted(v.AsString()));
            } else {
                Error(line, &ctx, "\"layer\" must be a layer name or a number 0..31");
            }
        } else if (key == "position") {
            if (!FieldCodec::ReadVec3(v, out.position)) Error(line, &ctx, "\"position\" must be [x, y, z]");
        } else if (key == "rotation") {
            float r[4] = {0, 0, 0, 1};
            bool ok = v.IsArray() && (v.Size() == 3 || v.Size() == 4);
            // Stops at the first element that is not a number; `ok` then rejects the whole value
            // and the rotation stays as it was.
            for (size_t i = 0; ok && i < v.Size(); ++i) ok = v[i].AsFloat(r[i]);
            if (!ok) {
                Error(line, &ctx, "\"rotation\" must be a quaternion [x, y, z, w] or Euler degrees [x, y, z]");
            } else if (v.Size() == 3) {
                out.rotation = Quat::Euler(r[0], r[1], r[2]);
            } else {
                // In double: the squares of large float components overflow a float,
                // and an infinite length would normalise to a zero quaternion.
                double len = 0;
                for (const float c : r) len += static_cast<double>(c) * c;
                len = std::sqrt(len);
                // A length this close to zero leaves no direction to normalise.
                if (len < 1e-6) {
                    Error(line, &ctx, "\"rotation\" is a zero quaternion");
                } else if (std::abs(len - 1) > 1e-4) {
                    // [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1].
                    out.rotation = Quat{static_cast<float>(r[0] / len), static_cast<float>(r[1] / len),
                                        static_cast<float>(r[2] / len), static_cast<float>(r[3] / len)};
                } else {
                    // Within 1e-4 of unit length the numbers are kept as written; dividing would
                    // only shift their last digits.
                    out.rotation = Quat{r[0], r[1], r[2], r[3]};
                }
            }
        } else if (key == "scale") {
            float s = 1;
            // A single number scales the three axes alike: 2 gives {2, 2, 2}.
            if (v.AsFloat(s)) out.scale = {s, s, s};
            else if (!FieldCodec::ReadVec3(v, out.scale)) Error(line, &ctx, "\"scale\" must be [x, y, z] or a number");
        } else if (key == "components") {
            if (!v.IsArray()) {
                Error(line, &ctx, "\"components\" must be a list");
                continue;
            }
            out.components.reserve(out.components.size() + v.Size());
            for (size_t i = 0; i < v.Size(); ++i) {
                TemplateComponent c;
                ReadComponent(v[i], ctx, c);
                // ReadComponent leaves the type null when the entry cannot be used, and such an
                // entry is dropped.
                if (c.type) out.components.push_back(std::move(c));
            }
        } else if (key == "children") {
            if (!v.IsArray()) {
                Error(line, &ctx, "\"children\" must be a list");
                continue;
            }
            // Sized before the recursion, so that each child is read in its final place.
            out.children.resize(v.Size());
            for (size_t i = 0; i < v.Size(); ++i) ReadNode(v[i], &ctx, out.children[i], false);
        } else if (key == "set") {
            if (!isCopy) Error(line, &ctx, "\"set\" changes a copy: it needs \"template\"");
            // Only remembered here and applied after the loop. If the template did not load,
            // `base` is null and the overrides are skipped, which spares follow-on errors about
            // objects that cannot be found.
            set = v;
            hasSet = true;
        } else if (key != "template") {
            Error(line, &ctx, "unknown key " + Quoted(key));
        }
    }
    // After the children: "set" may reach objects the copy adds.
    if (hasSet && out.base) ReadOverrides(set, ctx, out);
}

// `out.type` stays null until the type is known, which tells ReadNode to drop the entry.
void TemplateReader::ReadComponent(const JsonNode& j, const NodeCtx& ctx, TemplateComponent& out) {
    if (!j.IsObject()) {
        Error(j.Line(), &ctx, "a component must be written as {\"type\": ..., \"fields\": {...}}");
        return;
    }
    JsonNode typeNode;
    if (!j.Find("type", typeNode) || !typeNode.IsString()) {
        Error(j.Line(), &ctx, "a component needs \"type\", its type name");
        return;
    }
    const std::string_view typeName = typeNode.AsString();
    const ComponentType* type = ComponentRegistry::Global().FindByName(typeName);
    if (!type) {
        Error(typeNode.Line(), &ctx, "unknown component type " + Quoted(typeName));
        return;
    }
    JsonNode fields;
    bool hasFields = false;
    for (size_t m = 0; m < j.Size(); ++m) {
        const std::string_view key = j.KeyAt(m);
        if (key == "fields") {
            fields = j[m];
            hasFields = true;
        } else if (key != "type") {
            Error(j.KeyLineAt(m), &ctx,
                  "unknown key " + Quoted(key) + " in component " + std::string(typeName) + " (fields go in \"fields\")");
        }
    }
    // Set before the fields are read: a component with a faulty field still counts as present, so
    // a "set" key aimed at it is not reported as well.
    out.type = type;
    if (!hasFields) return;
    if (!fields.IsObject()) {
        Error(fields.Line(), &ctx, "\"fields\" of " + type->Name() + " must be an object");
        return;
    }
    out.fields.reserve(fields.Size());
    for (size_t m = 0; m < fields.Size(); ++m) {
        const std::string_view fieldName = fields.KeyAt(m);
        const int line = fields.KeyLineAt(m);
        FieldValue value;
        const FieldInfo* f = ReadField(fields[m], *type, fieldName, line, ctx, value);
        // A faulty field is left out and the loop goes on, so the other fields are still checked.
        if (!f) continue;
        // Has to come before the next line, which moves the value away.
        if (IsReference(f->kind)) QueueReferences(value, *f, line, ctx);
        out.fields.push_back({f, std::move(value)});
    }
}

// Needs `node.base` to be set and the node's own components and children to be read, since the
// keys are resolved against the copy as a whole.
void TemplateReader::ReadOverrides(const JsonNode& j, const NodeCtx& ctx, TemplateNode& node) {
    if (!j.IsObject()) {
        Error(j.Line(), &ctx, "\"set\" must be an object of \"Type.field\": value");
        return;
    }
    const std::string& baseName = node.base->ResourcePath();
    node.overrides.reserve(j.Size());
    for (size_t m = 0; m < j.Size(); ++m) {
        const std::string_view key = j.KeyAt(m);
        const int line = j.KeyLineAt(m);
        // The last slash ends the object path: "Cube_cell/MeshRenderer.enabled" gives the path
        // "Cube_cell" and the rest "MeshRenderer.enabled". Without a slash the path is empty and
        // means the copy's root.
        const size_t slash = key.rfind('/');
        const std::string path = slash == std::string_view::npos ? std::string() : std::string(key.substr(0, slash));
        const std::string_view last = slash == std::string_view::npos ? key : key.substr(slash + 1);
        // Searched only behind the last slash, so object names may hold dots: "v1.2/Voxel.color"
        // still splits into "Voxel" and "color".
        const size_t dot = last.find('.');
        // Rejects "Voxel", ".color" and "Voxel.".
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == last.size()) {
            Error(line, &ctx, Quoted(key) + " must read \"Type.field\" or \"path/Type.field\"");
            continue;
        }
        const std::string_view typeName = last.substr(0, dot);
        const std::string_view fieldName = last.substr(dot + 1);
        const ComponentType* type = ComponentRegistry::Global().FindByName(typeName);
        if (!type) {
            Error(line, &ctx, "unknown component type " + Quoted(typeName));
            continue;
        }
        const TemplateNode* target = Resolve(node, path);
        if (!target) {
            Error(line, &ctx, "the copy of \"" + baseName + "\" has no object \"" + path + "\"");
            continue;
        }
        // Components from the template and those the copy adds both count.
        if (!HasComponent(*target, type)) {
            Error(line, &ctx,
                  "object \"" + (path.empty() ? EffectiveName(node) : path) + "\" of the copy of \"" + baseName +
                      "\" has no " + type->Name() + " component");
            continue;
        }
        FieldValue value;
        const FieldInfo* f = ReadField(j[m], *type, fieldName, line, ctx, value);
        if (!f) continue;
        if (IsReference(f->kind)) {
            // Relative to the copy, which is complete but for its overrides.
            ForEachPath(value, [&](const ObjectPath& p) {
                // Checked at once instead of being queued, because CheckReferences would start
                // from the file's root. A none is a valid value and is not looked up.
                if (!p.none && !Resolve(node, p.path))
                    Error(line, &ctx,
                          "field \"" + f->name + "\" of " + type->Name() + ": reference \"" + p.path +
                              "\" resolves to nothing in the copy of \"" + baseName + "\"");
            });
        }
        node.overrides.push_back({path, type, f, std::move(value)});
    }
}

// Shared by component fields and overrides, which leave reference checks to the caller because
// their paths start at different objects.
const FieldInfo* TemplateReader::ReadField(const JsonNode& j, const ComponentType& type, std::string_view fieldName,
                                          int line, const NodeCtx& ctx, FieldValue& value) {
    const FieldInfo* f = type.FindField(fieldName);
    if (!f) {
        Error(line, &ctx, "component " + type.Name() + " has no field " + Quoted(fieldName));
        return nullptr;
    }
    std::string error;
    if (!FieldCodec::Read(j, *f, value, error)) {
        Error(line, &ctx, "field \"" + f->name + "\" of " + type.Name() + ": " + error);
        return nullptr;
    }
    return f;
}

void TemplateReader::QueueReferences(const FieldValue& value, const FieldInfo& field, int line, const NodeCtx& ctx) {
    ForEachPath(value, [&](const ObjectPath& p) {
        // A none names no object, so there is nothing to check later.
        if (!p.none) _pendingRefs.push_back({line, ctx.Path(), field.name, p.path});
    });
}

void TemplateReader::CheckReferences(const TemplateNode& root) {
    for (const PendingRef& r : _pendingRefs) {
        // An empty path resolves to the root. That is an object in a template, but in a scene file
        // it stands for the scene, so Resolve alone would let it pass.
        if (_kind == TemplateFileKind::Scene && r.path.empty()) {
            Error(r.line, r.objectPath, "field \"" + r.field + "\": \".\" would be the scene itself, not an object");
            continue;
        }
        if (!Resolve(root, r.path))
            Error(r.line, r.objectPath, "field \"" + r.field + "\": reference \"" + r.path + "\" resolves to nothing");
    }
}

}  // namespace engine
