/*
 * Two helpers used when writing assets. Both report problems to the log and carry on: one through
 * its return value, the other by building the component without the bad field.
 */
#include "apps/content-builder/ContentFiles.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"

namespace content {

using namespace engine;

bool ContentFiles::WriteText(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);  // a failure shows as the write failing
    // Binary mode keeps "\n" as it is on every platform, so the same text gives the same bytes.
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) {
        Log::Error("Cannot write {0}", file.string());
        return false;
    }
    std::printf("wrote %s\n", file.string().c_str());
    return true;
}

TemplateComponent ContentFiles::With(const ComponentType& type,
                                     std::initializer_list<std::pair<const char*, FieldValue>> fields) {
    // The component keeps a pointer to the type, so the type must outlive it.
    TemplateComponent c{&type, {}};
    for (const auto& [name, value] : fields) {
        const FieldInfo* f = type.FindField(name);
        if (!f) {
            Log::Error("{0} has no field {1}", type.Name(), name);
            continue;
        }
        c.fields.push_back({f, value});
    }
    return c;
}

}  // namespace content
