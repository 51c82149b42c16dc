#pragma once
// A test effect: when the Return key goes down, the object loses its collider
// and mesh renderer and plays its particle system and each of its
// sub-emitters, logging each one's place in the list.
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class Burst final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Burst";
    static void DescribeFields(engine::ComponentTypeBuilder<Burst>&) {}

    void OnFrame() override;
    void Explode();
};
