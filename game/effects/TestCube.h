#pragma once
// A test effect: when the Return key goes down, the object loses its collider
// and mesh renderer and plays its particle system.
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class TestCube final : public engine::Component {
public:
    static constexpr const char* kTypeName = "TestCube";
    static void DescribeFields(engine::ComponentTypeBuilder<TestCube>&) {}

    void OnFrame() override;
    void Explode();
};
