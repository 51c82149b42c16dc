/*
 * Converts authored field values between JSON nodes and typed values, in both directions. Reading
 * goes from Read, which tells a list from a single value, to ReadScalar, which checks the JSON
 * shape for the kind and stores the matching type. Writing mirrors this from Write to WriteScalar,
 * which picks the spelling from the stored type alone. Both directions must agree on how null, the
 * root path and an absent asset are spelled, or a value changes when it is saved and loaded again.
 * The writers append to the caller's string and never clear it.
 */
#include "engine/assets/FieldCodec.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Fills count consecutive floats starting at out, so callers pass the address of a struct's first
// member and rely on the members lying side by side. The length must match exactly. A bad item
// stops the loop with the earlier ones already written: [1, 2, "x"] changes two floats and returns
// false.
bool Floats(const JsonNode& j, size_t count, float* out) {
    if (!j.IsArray() || j.Size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!j[i].AsFloat(out[i])) return false;
    return true;
}

bool ReadPath(const JsonNode& j, ObjectPath& out) {
    if (j.IsNull()) {
        out = ObjectPath{};
        return true;
    }
    if (!j.IsString()) return false;
    const std::string_view s = j.AsString();
    out.none = false;
    // The root is held as an empty path with none set to false, which keeps it apart from null;
    // WriteScalar turns it back into ".".
    out.path = (s == ".") ? std::string() : std::string(s);
    return true;
}

}  // namespace

const char* FieldCodec::Spelling(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "a bool (true or false)";
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::String: return "a string";
        case FieldKind::Vec2: return "a vec2 [x, y]";
        case FieldKind::Vec3: return "a vec3 [x, y, z]";
        case FieldKind::Vec3Int: return "a vec3int of integers [x, y, z]";
        case FieldKind::Quat: return "a quat [x, y, z, w]";
        case FieldKind::Color: return "a color [r, g, b, a]";
        case FieldKind::ObjectRef: return "an object path (string) or null";
        case FieldKind::ComponentRef: return "a component's object path (string) or null";
        case FieldKind::Asset: return "a resource path (string) or null";
        case FieldKind::Enum: return "an enumeration value (integer)";
    }
    return "?";
}

bool FieldCodec::ReadFloat(const JsonNode& j, float& out) { return j.AsFloat(out); }

bool FieldCodec::ReadVec3(const JsonNode& j, Vec3& out) { return Floats(j, 3, &out.x); }

// Each case assigns out only after the whole value has been read, so a failure leaves it as it was
// and sets error. The type assigned matters as well, because WriteScalar later chooses the
// spelling by it.
bool FieldCodec::ReadScalar(const JsonNode& j, FieldKind kind, FieldScalar& out, std::string& error) {
    bool ok = false;
    switch (kind) {
        case FieldKind::Bool:
            if ((ok = j.IsBool())) out = j.AsBool();
            break;
        case FieldKind::Int:
        case FieldKind::Enum: {
            int v = 0;
            if ((ok = j.AsInt(v))) out = v;
            break;
        }
        case FieldKind::Float: {
            float v = 0;
            if ((ok = ReadFloat(j, v))) out = v;
            break;
        }
        case FieldKind::String:
            if ((ok = j.IsString())) out = std::string(j.AsString());
            break;
        case FieldKind::Vec2: {
            Vec2 v;
            if ((ok = Floats(j, 2, &v.x))) out = v;
            break;
        }
        case FieldKind::Vec3: {
            Vec3 v;
            if ((ok = Floats(j, 3, &v.x))) out = v;
            break;
        }
        case FieldKind::Vec3Int: {
            Vec3Int v;
            ok = j.IsArray() && j.Size() == 3 && j[0].AsInt(v.x) && j[1].AsInt(v.y) && j[2].AsInt(v.z);
            if (ok) out = v;
            break;
        }
        case FieldKind::Quat: {
            Quat q;
            if ((ok = Floats(j, 4, &q.x))) out = q;
            break;
        }
        case FieldKind::Color: {
            Color c;
            // Floats tests the length before it writes, so the two tries can share c. [1, 0.5, 0]
            // fails the first call untouched, then the second fills r, g and b, and a keeps the
            // value that Color starts with.
            ok = Floats(j, 4, &c.r) || Floats(j, 3, &c.r);
            if (ok) out = c;
            break;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            ObjectPath p;
            if ((ok = ReadPath(j, p))) out = p;
            break;
        }
        case FieldKind::Asset:
            if (j.IsNull()) {
                out = AssetPath{};
                ok = true;
            } else if (j.IsString()) {
                out = AssetPath{std::string(j.AsString())};
                ok = true;
            }
            break;
    }
    if (!ok) error = std::string("expected ") + Spelling(kind) + ", found " + j.Quote();
    return ok;
}

bool FieldCodec::Read(const JsonNode& j, const FieldInfo& field, FieldValue& out, std::string& error) {
    if (!field.isList) {
        // For a single value out is reset first, so after a failure it holds a default value and
        // not its earlier one.
        out = FieldValue{};
        return ReadScalar(j, field.kind, out.scalar, error);
    }
    if (!j.IsArray()) {
        error = std::string("expected a list of ") + Spelling(field.kind) + ", found " + j.Quote();
        return false;
    }
    // List items are gathered here, and out is replaced only once all of them have been read.
    std::vector<FieldScalar> items(j.Size());
    for (size_t i = 0; i < j.Size(); ++i) {
        if (!ReadScalar(j[i], field.kind, items[i], error)) {
            error = "item " + std::to_string(i) + ": " + error;
            return false;
        }
    }
    out = FieldValue::List(std::move(items));
    return true;
}

void FieldCodec::WriteFloat(float value, std::string& out) {
    // JSON has no spelling for NaN or infinity, so writing one would leave text that the parser
    // refuses.
    if (!std::isfinite(value)) {
        Log::Warning("Writing a non-finite number as 0");
        value = 0;
    }
    if (value == 0) value = 0;  // no "-0"
    fmt::format_to(std::back_inserter(out), "{}", value);
}

void FieldCodec::WriteString(std::string_view value, std::string& out) {
    out += '"';
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
                else out += ch;
        }
    }
    out += '"';
}

namespace {
void WriteFloats(const float* v, size_t count, std::string& out) {
    out += '[';
    for (size_t i = 0; i < count; ++i) {
        if (i) out += ", ";
        FieldCodec::WriteFloat(v[i], out);
    }
    out += ']';
}
}  // namespace

void FieldCodec::WriteScalar(const FieldScalar& value, std::string& out) {
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The chain has no final else: a type without a branch would be written as nothing at
            // all, so a new scalar type needs a branch here as well as a case in ReadScalar.
            if constexpr (std::is_same_v<V, bool>) out += v ? "true" : "false";
            else if constexpr (std::is_same_v<V, int>) fmt::format_to(std::back_inserter(out), "{}", v);
            else if constexpr (std::is_same_v<V, float>) WriteFloat(v, out);
            else if constexpr (std::is_same_v<V, std::string>) WriteString(v, out);
            else if constexpr (std::is_same_v<V, Vec2>) WriteFloats(&v.x, 2, out);
            else if constexpr (std::is_same_v<V, Vec3>) WriteFloats(&v.x, 3, out);
            else if constexpr (std::is_same_v<V, Quat>) WriteFloats(&v.x, 4, out);
            else if constexpr (std::is_same_v<V, Color>) WriteFloats(&v.r, 4, out);
            else if constexpr (std::is_same_v<V, Vec3Int>)
                fmt::format_to(std::back_inserter(out), "[{}, {}, {}]", v.x, v.y, v.z);
            else if constexpr (std::is_same_v<V, ObjectPath>) {
                if (v.none) out += "null";
                else WriteString(v.path.empty() ? std::string(".") : v.path, out);
            } else if constexpr (std::is_same_v<V, AssetPath>) {
                if (v.path.empty()) out += "null";
                else WriteString(v.path, out);
            }
        },
        value);
}

void FieldCodec::Write(const FieldValue& value, std::string& out) {
    if (!value.isList) {
        WriteScalar(value.scalar, out);
        return;
    }
    out += '[';
    for (size_t i = 0; i < value.list.size(); ++i) {
        if (i) out += ", ";
        WriteScalar(value.list[i], out);
    }
    out += ']';
}

}  // namespace engine
