/*
 * Keeps one process-wide array of layer names, indexed by layer number, which Set writes and both
 * lookups read without a lock.
 */
#include "engine/core/LayerNames.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::array<std::string, LayerNames::kCount>& Table() {
    static std::array<std::string, LayerNames::kCount> names{"Default"};
    return names;
}
}  // namespace

void LayerNames::Set(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("Layer {0} is outside 0..{1}", layer, kCount - 1);
        return;
    }
    Table()[static_cast<size_t>(layer)] = std::move(name);
}

// An empty name finds nothing; otherwise it would match the first layer that has no name. If two
// layers share a name, the lower number wins.
std::optional<int> LayerNames::Find(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const auto& t = Table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

const std::string& LayerNames::NameOf(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Table()[static_cast<size_t>(layer)];
}

}  // namespace engine
