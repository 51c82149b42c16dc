/*
 * Supplies the components and layer names that the asset tests write into JSON and read back. Each
 * component describes its fields by name to a builder, and those names are the keys used in the
 * files. Call RegisterTestComponents and InstallTestLayers before reading any template that refers
 * to these types or layers.
 */
#pragma once
// Components the asset tests author in files: one with a field of every kind.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/JsonAsset.h"
#include "engine/assets/LayerNaming.h"
#include "engine/core/ComponentTypeBuilder.h"

namespace test {

enum class ProbeMode { Idle = 0, Spin = 1, Burst = 2 };

class Probe : public engine::Component {
public:
    // Must match the "type" value in the JSON; renaming it breaks the literal templates in the
    // tests.
    static constexpr const char* kTypeName = "Probe";
    bool flag = false;
    int count = 0;
    float speed = 1.5f;
    std::string label;
    engine::Vec2 size;
    engine::Vec3 offset;
    engine::Vec3Int cell;
    engine::Quat turn;
    engine::Color tint;
    ProbeMode mode = ProbeMode::Idle;
    // Appears in files as a path of object names, such as "Canvas/Defeat", and is resolved to a
    // live object when the template is instantiated.
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> peer;
    std::shared_ptr<engine::JsonAsset> data;
    std::vector<int> counts;
    std::vector<engine::Vec3> points;

    // A new member has to be added here as well: Dump walks the described fields, so one left out
    // would go uncompared without any test failing.
    static void DescribeFields(engine::ComponentTypeBuilder<Probe>& t) {
        t.Field("flag", &Probe::flag)
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("size", &Probe::size)
            .Field("offset", &Probe::offset)
            .Field("cell", &Probe::cell)
            .Field("turn", &Probe::turn)
            .Field("tint", &Probe::tint)
            .Field("mode", &Probe::mode)
            .Field("target", &Probe::target)
            .Field("peer", &Probe::peer)
            .Field("data", &Probe::data)
            .Field("counts", &Probe::counts)
            .Field("points", &Probe::points);
    }
};

// The voxel-like pair the nested-copy tests use: a colour and a grid index.
class Tint : public engine::Component {
public:
    static constexpr const char* kTypeName = "Tint";
    engine::Color color;
    engine::Vec3Int index;
    engine::Ref<engine::SceneObject> piece;
    // Names here also form the override keys of a template copy, as in "Tint.color".
    static void DescribeFields(engine::ComponentTypeBuilder<Tint>& t) {
        t.Field("color", &Tint::color).Field("index", &Tint::index).Field("piece", &Tint::piece);
    }
};

class Piece : public engine::Component {
public:
    static constexpr const char* kTypeName = "Piece";
    // The tests set 0.25 on one cell, which differs from this default and so has to be written as
    // a change.
    float shrink = 1.0f;
    static void DescribeFields(engine::ComponentTypeBuilder<Piece>& t) { t.Field("shrink", &Piece::shrink); }
};

// Layer 8 is "Enemy", as the game names it; the physics table is not linked here.
inline void InstallTestLayers() {
    // The two functions are inverses for 0 and 8. An unknown name gives -1 and an unnamed number
    // gives an empty string, so layer 3, which the round-trip test uses, has no name here.
    engine::LayerNaming::Install([](std::string_view n) { return n == "Enemy" ? 8 : (n == "Default" ? 0 : -1); },
                                 [](int l) { return std::string(l == 8 ? "Enemy" : (l == 0 ? "Default" : "")); });
}

inline void RegisterTestComponents() {
    engine::RegisterComponent<Probe>();
    engine::RegisterComponent<Tint>();
    engine::RegisterComponent<Piece>();
}

}  // namespace test
