#pragma once
// The 32 named physics layers of the project. A scene object's layer is an
// index into this table; queries and the collision matrix take bit masks.
// "Default" (0) and "Ignore Raycast" (2) are built in; the project names the
// rest at start-up (before scene files load), e.g. Layers::Define(8, "Enemy").
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    // Layers a project names without a fixed index are given from here up.
    static constexpr int kFirstProjectLayer = 8;

    static constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
    // What a ray sees unless told otherwise: everything but "Ignore Raycast".
    static constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycast);

    static constexpr LayerMask MaskOf(int layer) {
        return layer >= 0 && layer < kCount ? LayerMask{1} << layer : 0;
    }

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" for a layer without a name (and for an index out of range).
    static std::string LayerToName(int layer);
    // Names `layer`. Naming a layer again with its own name is fine; a name
    // already used by another layer, a built-in layer or a bad index is
    // refused with a logged error.
    static bool Define(int layer, std::string_view name);
    // The layer with this name, naming the first free project layer when
    // there is none yet; -1 (logged) when all are taken.
    static int Register(std::string_view name);
    // The mask of the named layers; unknown names add nothing (logged).
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
