#pragma once
// The defeat screen's restart: the same stage starts again.
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class RestartButton final : public engine::Component {
public:
    static constexpr const char* kTypeName = "RestartButton";
    static void DescribeFields(engine::ComponentTypeBuilder<RestartButton>& t);

    void OnClicked();
};
