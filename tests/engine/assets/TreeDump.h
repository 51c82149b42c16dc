#pragma once
// A text picture of an object tree (names, flags, layers, transforms, every
// component field) so that two trees can be compared in one assertion.
#include <string>

#include "engine/assets/FieldCodec.h"
#include "engine/core/SceneObject.h"

namespace test {

inline void DumpInto(const engine::SceneObject& o, const engine::SceneObject& root, int depth, std::string& out) {
    using engine::FieldCodec;
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + o.Name() + (o.ActiveSelf() ? "" : " (inactive)") +
           " layer " + std::to_string(o.Layer()) + " at ";
    FieldCodec::WriteScalar(o.LocalPosition(), out);
    FieldCodec::WriteScalar(o.LocalRotation(), out);
    FieldCodec::WriteScalar(o.LocalScale(), out);
    out += '\n';
    for (const auto& c : o.Components()) {
        out += std::string(static_cast<size_t>(depth) * 2 + 2, ' ') + c->Type().Name() + ":";
        for (const auto& f : c->Type().Fields()) {
            out += " " + f.name + "=";
            FieldCodec::Write(f.get(*c, &root), out);
        }
        out += '\n';
    }
    for (int i = 0; i < o.ChildCount(); ++i) DumpInto(o.Child(i), root, depth + 1, out);
}

inline std::string Dump(const engine::SceneObject& root) {
    std::string out;
    DumpInto(root, root, 0, out);
    return out;
}

}  // namespace test
