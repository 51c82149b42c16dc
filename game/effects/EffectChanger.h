#pragma once
// A test effect that does nothing; scenes may hold it as a marker.
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class EffectChanger final : public engine::Component {
public:
    static constexpr const char* kTypeName = "EffectChanger";
    static void DescribeFields(engine::ComponentTypeBuilder<EffectChanger>&) {}
};
