#pragma once
// The value of one authored component field, as templates and scene files
// hold it. References to objects are paths within the template; assets are
// resource paths. Lists hold scalars of one kind.
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/core/Vec3Int.h"

namespace engine {

struct ObjectPath {
    std::string path;  // "" is the template's root; "." is never used
    bool none = true;  // a reference that is explicitly empty
    bool operator==(const ObjectPath&) const = default;
};

struct AssetPath {
    std::string path;  // "" = no asset
    bool operator==(const AssetPath&) const = default;
};

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec3Int,
    Quat,
    Color,
    ObjectRef,     // Ref<SceneObject>
    ComponentRef,  // Ref<some component type>
    Asset,         // std::shared_ptr<some asset type>
    Enum,          // an enumeration stored as int
};

using FieldScalar =
    std::variant<bool, int, float, std::string, Vec2, Vec3, Vec3Int, Quat, Color, ObjectPath, AssetPath>;

struct FieldValue {
    FieldScalar scalar;
    std::vector<FieldScalar> list;
    bool isList = false;

    FieldValue() = default;
    template <typename V>
        requires std::is_constructible_v<FieldScalar, V>
    FieldValue(V v) : scalar(std::move(v)) {}
    static FieldValue List(std::vector<FieldScalar> items) {
        FieldValue f;
        f.isList = true;
        f.list = std::move(items);
        return f;
    }
    bool operator==(const FieldValue&) const = default;
};

const char* FieldKindName(FieldKind kind);

}  // namespace engine
