/*
 * Keeps one process-wide table of layer names, where an empty string marks a free slot, and
 * translates between names, indices and bit masks. Lookups scan the table from index 0. Once it is
 * built, Define is its only writer; Register picks a slot and leaves the checks to Define.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::array<std::string, Layers::kCount>& Names() {
    // Built on the first call, so the built-in names are in place before any lookup.
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[Layers::kDefault] = "Default";
        n[Layers::kIgnoreRaycast] = "Ignore Raycast";
        return n;
    }();
    return names;
}

bool IsBuiltIn(int layer) { return layer == Layers::kDefault || layer == Layers::kIgnoreRaycast; }

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Free slots hold empty strings, so without this check an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

bool Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount || name.empty()) {
        Log::Error("Layer {0} \"{1}\" cannot be defined: index must be 0..31 and the name not empty", layer, name);
        return false;
    }
    auto& names = Names();
    std::string& slot = names[static_cast<size_t>(layer)];
    // Has to come before the duplicate search, which would find the layer's own name and refuse
    // it.
    if (slot == name) return true;
    const int existing = NameToLayer(name);
    if (existing >= 0) {
        Log::Error("Layer name \"{0}\" is already used by layer {1}", name, existing);
        return false;
    }
    // A built-in slot is never empty, so the next check would refuse it as well; this one gives
    // the more exact message.
    if (IsBuiltIn(layer)) {
        Log::Error("Layer {0} is built in as \"{1}\" and cannot be renamed", layer, slot);
        return false;
    }
    if (!slot.empty()) {
        Log::Error("Layer {0} is already named \"{1}\"", layer, slot);
        return false;
    }
    slot = std::string(name);
    return true;
}

int Layers::Register(std::string_view name) {
    if (const int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    // Slots 1 and 3 to 7 are passed over here and get names only through a direct Define.
    for (int i = kFirstProjectLayer; i < kCount; ++i)
        if (names[static_cast<size_t>(i)].empty()) return Define(i, name) ? i : -1;
    Log::Error("No free layer left for \"{0}\"", name);
    return -1;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("Unknown layer \"{0}\" in a layer mask", n);
            continue;
        }
        // "Default" and "Ignore Raycast" together give 1 | 4 = 5; if no name is known the mask
        // stays 0.
        mask |= MaskOf(layer);
    }
    return mask;
}

}  // namespace engine
