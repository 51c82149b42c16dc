#pragma once
// Writes an ObjectTemplate in the file format TemplateReader reads, laid out
// for people and diffs: one line per component and one line per nested
// copy (so a target lists each voxel on a line of its own), values equal to
// their defaults left out, floats in their shortest exact form.
#include <filesystem>
#include <string>

#include "engine/assets/TemplateFileKind.h"
#include "engine/core/ObjectTemplate.h"

namespace engine {

class SceneObject;

class TemplateWriter {
public:
    // False, logged, when the template cannot be written as it is: a nested
    // copy whose template has no resource path, or a scene root holding
    // components or a transform.
    static bool Write(const ObjectTemplate& tpl, std::string& out,
                      TemplateFileKind kind = TemplateFileKind::Template);
    // Writes beside the file and renames over it, so a failed save keeps the old file.
    static bool Save(const ObjectTemplate& tpl, const std::filesystem::path& file,
                     TemplateFileKind kind = TemplateFileKind::Template);
    // Saves an object tree as a template file (ObjectTemplate::FromObject).
    static bool SaveObject(const SceneObject& root, const std::filesystem::path& file);
};

}  // namespace engine
