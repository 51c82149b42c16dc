#pragma once
// How scene files spell layers: by number, or by the names the physics
// layer table gives them ("Enemy"). The assets module sits below physics,
// so the table is installed from above (RegisterStandardLoaders does it); until
// then only numbers and "Default" (0) are known.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LayerNaming {
public:
    using ToLayer = std::function<int(std::string_view name)>;  // -1 when unknown
    using ToName = std::function<std::string(int layer)>;        // "" when unnamed

    static constexpr int kCount = 32;

    // Installed at start-up, before scene files load.
    static void Install(ToLayer toLayer, ToName toName);
    static std::optional<int> Find(std::string_view name);
    static std::string NameOf(int layer);
};

}  // namespace engine
