#pragma once
// Reads the scene and template file format into an ObjectTemplate.
//
// A file holds one object, the root; each object reads
//   {"name": "Target", "active": true, "layer": "Enemy" (or 8),
//    "position": [x, y, z], "rotation": [x, y, z, w] (or Euler degrees [x, y, z]),
//    "scale": [x, y, z] (or one number),
//    "components": [{"type": "Voxel", "fields": {"color": [1, 0, 0, 1]}}],
//    "children": [ ...objects... ]}
// with every key optional. A copy of another template names it by resource
// path and may change it:
//   {"template": "Templates/Voxel", "position": [1, 0, 2],
//    "set": {"Voxel.color": [1, 0, 0, 1], "Cube_cell/MeshRenderer.enabled": false}}
// Its name, flags and transform default to the template's root; "set" keys
// are "Type.field" on the copy's root or "path/Type.field" below it;
// "components" and "children" are added to the copy's root. Field values
// are spelled as FieldCodec.h says. Reference paths are relative to the
// file's root, except those in "set", which are relative to the copy.
//
// A scene file is the same: its root stands for the scene and holds only
// "name" and "children", the scene's root objects; its reference paths are
// scene paths ("Canvas/Win").
//
// Loading checks every type, field, value, reference and nested template.
// Any fault rejects the whole file: each is logged as
// "file:line: object path: what is wrong" and Read returns nullptr. A file
// that half loads would leave objects that are not what their author made;
// a rejected one is found at once. Two things wait for the copy, which
// happens on the main thread: assets named by fields are loaded then (a
// missing one leaves the field empty, logged with the template and field),
// and a component reference whose object lacks that component reads as
// none, logged. A copy of a template runs its creation hooks as
// ObjectTemplate.h says; reading runs no component code.
//
// Reading is safe on a loader thread once the component types are registered.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonNode.h"
#include "engine/assets/TemplateFileKind.h"
#include "engine/core/ObjectTemplate.h"

namespace engine {

class TemplateReader {
public:
    // Loads a nested template by resource path; nullptr when it cannot.
    using NestedLoader = std::function<std::shared_ptr<const ObjectTemplate>(const std::string& resourcePath)>;

    // `fileName` names the file in messages.
    explicit TemplateReader(std::string fileName, TemplateFileKind kind = TemplateFileKind::Template);
    ~TemplateReader();
    TemplateReader(const TemplateReader&) = delete;
    TemplateReader& operator=(const TemplateReader&) = delete;
    // By default nested templates load through Resources.
    void SetNestedLoader(NestedLoader loader) { _nestedLoader = std::move(loader); }

    std::shared_ptr<ObjectTemplate> Read(std::string_view text);
    std::shared_ptr<ObjectTemplate> ReadFile(const std::filesystem::path& file);

    // What was wrong, as logged.
    const std::vector<std::string>& Errors() const { return _errors; }

    static constexpr size_t kMaxLoggedErrors = 20;

private:
    struct NodeCtx;
    struct PendingRef;

    void ReadNode(const JsonNode& j, const NodeCtx* parent, TemplateNode& out, bool isRoot);
    void ReadComponent(const JsonNode& j, const NodeCtx& ctx, TemplateComponent& out);
    void ReadOverrides(const JsonNode& j, const NodeCtx& ctx, TemplateNode& node);
    // The field `fieldName` of `type` read from `j` into `value`; nullptr, with the
    // error noted, when the type has no such field or the value does not fit it.
    const FieldInfo* ReadField(const JsonNode& j, const ComponentType& type, std::string_view fieldName, int line,
                               const NodeCtx& ctx, FieldValue& value);
    void QueueReferences(const FieldValue& value, const FieldInfo& field, int line, const NodeCtx& ctx);
    void CheckReferences(const TemplateNode& root);
    std::shared_ptr<const ObjectTemplate> LoadNested(const std::string& path, int line, const NodeCtx* ctx);
    void Error(int line, const NodeCtx* ctx, const std::string& what);
    void Error(int line, const std::string& objectPath, const std::string& what);
    void LogErrors();

    std::string _fileName;
    TemplateFileKind _kind;
    NestedLoader _nestedLoader;
    std::vector<std::string> _errors;
    size_t _errorCount = 0;
    std::vector<PendingRef> _pendingRefs;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> _nested;
};

}  // namespace engine
