/*
 * Turns an ObjectTemplate into the JSON text that TemplateReader reads, and saves it by way of a
 * temporary file. The Writer class walks the tree by mutual recursion: Node writes a plain object,
 * Copy writes a copy of another template on one line, and both hand their components and children
 * to Contents, which calls them again for the children. Values equal to their defaults are left
 * out, so a file holds what was changed. A tree that the format cannot express clears `ok`, and
 * the text is then discarded.
 */
#include "engine/assets/TemplateWriter.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

#include "engine/assets/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/assets/LayerNaming.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// Serves one Write call. After a failure in Copy the walk goes on, so further failures are logged
// too, but the text is then incomplete and `ok` must be tested before it is used.
class Writer {
public:
    explicit Writer(TemplateFileKind kind) : _kind(kind) {}

    bool ok = true;

    void Root(const TemplateNode& root, std::string& out) {
        if (_kind == TemplateFileKind::Scene) {
            // The reader rejects these keys on a scene's root, so a scene that has them is refused
            // here instead of being written to a file that cannot be loaded.
            if (root.base || !root.components.empty() || !(root.position == Vec3{}) || !(root.rotation == Quat{}) ||
                !(root.scale == Vec3::One())) {
                Log::Error("Writing scene \"{0}\": a scene's root holds only its objects (no copy, components or transform)",
                           root.name);
                ok = false;
                return;
            }
        }
        if (root.base) Copy(root, root.name, out);
        else Node(root, 0, false, root.name, out);
        out += '\n';
    }

private:
    // Creates one instance of a type on first use and keeps it, as the values of a new component
    // are what WriteComponent compares with. The reference holds for the life of the Writer.
    const Component& DefaultOf(const ComponentType& type) {
        auto& d = _defaults[&type];
        if (!d) d = type.Create();
        return *d;
    }

    // The field's place in the type's own order, found by name. A field the type does not list
    // gets the count of fields and so sorts behind the listed ones.
    static size_t FieldIndex(const TemplateOverride& o) {
        const auto& fields = o.type->Fields();
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == o.field->name) return i;
        return fields.size();
    }

    // A layer without a name is written as its number; the reader takes either form.
    static void Layer(int layer, std::string& out) {
        const std::string name = LayerNaming::NameOf(layer);
        if (!name.empty()) FieldCodec::WriteString(name, out);
        else out += std::to_string(layer);
    }

    void WriteComponent(const TemplateComponent& c, std::string& out) {
        out += "{\"type\": ";
        FieldCodec::WriteString(c.type->Name(), out);
        bool any = false;
        const engine::Component& def = DefaultOf(*c.type);
        // In the type's own order, whatever order they were read in.
        for (const FieldInfo& info : c.type->Fields()) {
            auto it = std::find_if(c.fields.begin(), c.fields.end(),
                                   [&info](const TemplateField& f) { return f.field && f.field->name == info.name; });
            if (it == c.fields.end()) continue;
            const TemplateField& f = *it;
            // A value equal to that of a new component is omitted, and reading the file back
            // leaves the field out of the template.
            if (f.value == f.field->get(def, nullptr)) continue;
            // The "fields" object is opened by the first value that differs: without one the
            // result is {"type": "Voxel"}, with one it is {"type": "Voxel", "fields": {"color":
            // [1, 0, 0, 1]}}.
            out += any ? ", " : ", \"fields\": {";
            any = true;
            FieldCodec::WriteString(f.field->name, out);
            out += ": ";
            FieldCodec::Write(f.value, out);
        }
        if (any) out += '}';
        out += '}';
    }

    // The pose keys that differ from `ref`, each preceded by ", " unless first.
    void Pose(const TemplateNode& n, const TemplateNode* ref, std::vector<std::string>& items) {
        // Without `ref` the node is a plain object and is compared with fixed defaults. For a
        // copy, `ref` is the template's root, because the reader starts from its values: if that
        // root is on layer 8 and the copy on layer 0, the layer must be written although 0 is the
        // plain default.
        const bool activeDefault = ref ? ref->active : true;
        const int layerDefault = ref ? ref->layer : 0;
        const Vec3 posDefault = ref ? ref->position : Vec3{};
        const Quat rotDefault = ref ? ref->rotation : Quat{};
        const Vec3 scaleDefault = ref ? ref->scale : Vec3::One();
        std::string s;
        if (n.active != activeDefault) items.push_back(n.active ? "\"active\": true" : "\"active\": false");
        if (n.layer != layerDefault) {
            s = "\"layer\": ";
            Layer(n.layer, s);
            items.push_back(s);
        }
        if (!(n.position == posDefault)) {
            s = "\"position\": ";
            FieldCodec::WriteScalar(n.position, s);
            items.push_back(s);
        }
        if (!(n.rotation == rotDefault)) {
            s = "\"rotation\": ";
            FieldCodec::WriteScalar(n.rotation, s);
            items.push_back(s);
        }
        if (!(n.scale == scaleDefault)) {
            s = "\"scale\": ";
            // Equal axes shorten to one number, {2, 2, 2} to 2, which the reader spreads over the
            // three axes again.
            if (n.scale.x == n.scale.y && n.scale.y == n.scale.z) FieldCodec::WriteFloat(n.scale.x, s);
            else FieldCodec::WriteScalar(n.scale, s);
            items.push_back(s);
        }
    }

    // One line: {"template": ..., changes..., "set": {...}}.
    void Copy(const TemplateNode& n, const std::string& where, std::string& out) {
        const std::string& path = n.base->ResourcePath();
        // A copy names its template by resource path, so one without a path cannot be referred to
        // from a file.
        if (path.empty()) {
            Log::Error("Cannot write \"{0}\": it copies a template that has no resource path; save that template first",
                       where);
            ok = false;
            return;
        }
        const TemplateNode& b = n.base->Root();
        // Follows the same rule as EffectiveName in the reader, so that a name is left out exactly
        // when reading would supply it.
        const std::string& baseName = b.name.empty() && b.base ? b.base->Root().name : b.name;
        std::vector<std::string> items;
        std::string s = "\"template\": ";
        FieldCodec::WriteString(path, s);
        items.push_back(s);
        if (n.name != baseName && !n.name.empty()) {
            s = "\"name\": ";
            FieldCodec::WriteString(n.name, s);
            items.push_back(s);
        }
        Pose(n, &b, items);
        if (!n.overrides.empty()) {
            s = "\"set\": {";
            // A canonical order, so that reading and writing again changes nothing.
            std::vector<const TemplateOverride*> sorted;
            // Overrides that lack a type or a field cannot form a key and are left out.
            for (const TemplateOverride& o : n.overrides)
                if (o.type && o.field) sorted.push_back(&o);
            std::stable_sort(sorted.begin(), sorted.end(), [](const TemplateOverride* a, const TemplateOverride* b) {
                // Overrides of the copy's root come first, as their path is empty. Type names are
                // compared, not addresses, which could differ from run to run.
                if (a->path != b->path) return a->path < b->path;
                if (a->type != b->type) return a->type->Name() < b->type->Name();
                return FieldIndex(*a) < FieldIndex(*b);
            });
            bool first = true;
            for (const TemplateOverride* po : sorted) {
                const TemplateOverride& o = *po;
                if (!first) s += ", ";
                first = false;
                // Rebuilds the key that ReadOverrides splits: path "Cube_cell", type
                // "MeshRenderer" and field "enabled" give "Cube_cell/MeshRenderer.enabled".
                FieldCodec::WriteString((o.path.empty() ? "" : o.path + "/") + o.type->Name() + "." + o.field->name, s);
                s += ": ";
                FieldCodec::Write(o.value, s);
            }
            s += '}';
            items.push_back(s);
        }
        // Compact, so that whatever the copy adds stays on its line, plain children included.
        Contents(n, 0, true, where, items);
        out += '{';
        for (size_t i = 0; i < items.size(); ++i) {
            if (i) out += ", ";
            out += items[i];
        }
        out += '}';
    }

    // "components" and "children" entries of a node.
    void Contents(const TemplateNode& n, int depth, bool compact, const std::string& where,
                  std::vector<std::string>& items) {
        // For a node at depth 0 the keys stand at 2 spaces, the list entries at 4 and the closing
        // bracket at 2. A child is written at depth 4, so its keys stand at 6. In compact form
        // there are no line breaks and no indentation.
        const std::string inner(compact ? 0 : static_cast<size_t>(depth + 4), ' ');
        const std::string close = compact ? std::string() : "\n" + std::string(static_cast<size_t>(depth + 2), ' ');
        const char* sep = compact ? ", " : ",\n";
        const char* open = compact ? "[" : "[\n";
        if (!n.components.empty()) {
            std::string s = "\"components\": ";
            s += open;
            for (size_t i = 0; i < n.components.size(); ++i) {
                if (i) s += sep;
                s += inner;
                WriteComponent(n.components[i], s);
            }
            s += close + "]";
            items.push_back(s);
        }
        if (!n.children.empty()) {
            std::string s = "\"children\": ";
            s += open;
            for (size_t i = 0; i < n.children.size(); ++i) {
                const TemplateNode& c = n.children[i];
                if (i) s += sep;
                s += inner;
                // Used in error messages only, to tell which object could not be written.
                const std::string childWhere = where + "/" + c.name;
                if (c.base) Copy(c, childWhere, s);
                else Node(c, depth + 4, compact, childWhere, s);
            }
            s += close + "]";
            items.push_back(s);
        }
    }

    void Node(const TemplateNode& n, int depth, bool compact, const std::string& where, std::string& out) {
        std::vector<std::string> items;
        std::string s = "\"name\": ";
        FieldCodec::WriteString(n.name, s);
        items.push_back(s);
        // Depth 0 occurs only for the file's root, as Contents passes at least 4. A scene's root
        // gets no pose keys, because the reader would reject them.
        if (!(depth == 0 && _kind == TemplateFileKind::Scene)) Pose(n, nullptr, items);
        Contents(n, depth, compact, where, items);
        if (compact) {
            out += '{';
            for (size_t i = 0; i < items.size(); ++i) {
                if (i) out += ", ";
                out += items[i];
            }
            out += '}';
            return;
        }
        const std::string pad(static_cast<size_t>(depth + 2), ' ');
        out += "{\n";
        for (size_t i = 0; i < items.size(); ++i) {
            if (i) out += ",\n";
            out += pad + items[i];
        }
        out += '\n';
        out += std::string(static_cast<size_t>(depth), ' ');
        out += '}';
    }

    TemplateFileKind _kind;
    // Owns the instances made by DefaultOf.
    std::map<const ComponentType*, std::unique_ptr<engine::Component>> _defaults;
};

}  // namespace

// The text is built apart from `out`, which is left untouched when writing fails.
bool TemplateWriter::Write(const ObjectTemplate& tpl, std::string& out, TemplateFileKind kind) {
    Writer w(kind);
    std::string text;
    w.Root(tpl.Root(), text);
    if (!w.ok) return false;
    out = std::move(text);
    return true;
}

// Writes to a file beside the target, "Voxel.template.writing" for "Voxel.template", and renames
// it when it is complete. A failure halfway thus leaves the earlier file as it was.
bool TemplateWriter::Save(const ObjectTemplate& tpl, const std::filesystem::path& file, TemplateFileKind kind) {
    std::string text;
    if (!Write(tpl, text, kind)) return false;
    std::error_code ec;
    // An error here is not reported on its own: without the directory, opening the temporary file
    // fails and is logged below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".writing";
    {
        // Binary mode keeps '\n' from becoming two characters on Windows. The block closes the
        // stream before the rename, since Windows may refuse to rename an open file.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Brings out errors of buffered data, such as a full disk, before the stream is tested.
        f.flush();
        if (!f) {
            Log::Error("Cannot write \"{0}\"", file.string());
            f.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::Error("Cannot write \"{0}\": {1}", file.string(), ec.message());
        // Reuses `ec`, so the message about the failed rename has to be logged first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool TemplateWriter::SaveObject(const SceneObject& root, const std::filesystem::path& file) {
    // The template made from the object is a temporary that lives until Save returns.
    return Save(*ObjectTemplate::FromObject(root), file, TemplateFileKind::Template);
}

}  // namespace engine
