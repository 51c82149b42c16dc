#pragma once
// Authored field values as they are spelled in scene and template files:
//   bool true | int 3 | float 0.5 | string "text" | enumeration 2 (its number)
//   vec2 [x, y] | vec3 [x, y, z] | vec3int [1, 2, 3] | quat [x, y, z, w]
//   color [r, g, b, a] (a may be left out: 1)
//   object or component reference: "Canvas/Win" (a path within the file),
//     "." (the file's root), null (none)
//   asset: "Materials/Rainbow" (a resource path), null (none)
//   list: [item, item, ...] of any of the above
#include <string>
#include <string_view>

#include "engine/assets/JsonNode.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FieldValue.h"

namespace engine {

class FieldCodec {
public:
    // False with `error` saying what was expected.
    static bool Read(const JsonNode& j, const FieldInfo& field, FieldValue& out, std::string& error);
    static bool ReadScalar(const JsonNode& j, FieldKind kind, FieldScalar& out, std::string& error);
    static bool ReadFloat(const JsonNode& j, float& out);
    static bool ReadVec3(const JsonNode& j, Vec3& out);

    static void Write(const FieldValue& value, std::string& out);
    static void WriteScalar(const FieldScalar& value, std::string& out);
    // Shortest text that reads back as the same float.
    static void WriteFloat(float value, std::string& out);
    static void WriteString(std::string_view value, std::string& out);

    // How a kind is spelled, for messages ("vec3 [x, y, z]").
    static const char* Spelling(FieldKind kind);
};

}  // namespace engine
