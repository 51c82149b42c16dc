#pragma once
// Names of the 32 object layers, shared by scene files and physics masks.
// Layer 0 is "Default". Names are set at start-up, before files load;
// reading them from loader threads is then safe.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LayerNames {
public:
    static constexpr int kCount = 32;

    static void Set(int layer, std::string name);
    static std::optional<int> Find(std::string_view name);
    // "" for a layer without a name.
    static const std::string& NameOf(int layer);
};

}  // namespace engine
