#pragma once
// A test effect: when it starts, the object gets a convex mesh collider, a
// rigid body and an impulse of five times its local position, so the parts
// of an object fly apart from its centre.
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class Boom final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Boom";
    static void DescribeFields(engine::ComponentTypeBuilder<Boom>&) {}
    static constexpr float kImpulseFactor = 5.0f;

    void OnFirstFrame() override;
};
