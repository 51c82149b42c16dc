/*
 * Translates layer names to numbers and back through two functions held in a static that is
 * created on first use; with none installed, only layer 0 has a name.
 */
#include "engine/assets/LayerNaming.h"

namespace engine {

namespace {
struct Naming {
    LayerNaming::ToLayer toLayer;
    LayerNaming::ToName toName;
};
Naming& TheNaming() {
    static Naming naming;
    return naming;
}
}  // namespace

void LayerNaming::Install(ToLayer toLayer, ToName toName) {
    TheNaming() = {std::move(toLayer), std::move(toName)};
}

std::optional<int> LayerNaming::Find(std::string_view name) {
    const Naming& n = TheNaming();
    if (n.toLayer) {
        // A result of -1 or one past the table becomes nullopt, so callers only see 0 to 31.
        const int layer = n.toLayer(name);
        if (layer >= 0 && layer < kCount) return layer;
        return std::nullopt;
    }
    if (name == "Default") return 0;
    return std::nullopt;
}

std::string LayerNaming::NameOf(int layer) {
    const Naming& n = TheNaming();
    if (n.toName) return n.toName(layer);
    return layer == 0 ? "Default" : std::string();
}

}  // namespace engine
