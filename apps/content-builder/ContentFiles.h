#pragma once
// What the content builder's writers share: a text file written whole (its
// folder made first), and a template component from named authored fields.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/FieldValue.h"
#include "engine/core/ObjectTemplate.h"

namespace content {

class ContentFiles {
public:
    // Logs an error naming the file and returns false when it cannot be written.
    static bool WriteText(const std::filesystem::path& file, const std::string& text);
    // A field name the type does not have is logged and left out.
    static engine::TemplateComponent With(const engine::ComponentType& type,
                                          std::initializer_list<std::pair<const char*, engine::FieldValue>> fields);
};

}  // namespace content
