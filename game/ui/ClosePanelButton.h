#pragma once
// A button that closes a panel: the review prompt's controls close it (the
// accept control also reaches the review component where one is bound).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
template <typename T>
class ComponentTypeBuilder;
}  // namespace engine

class ClosePanelButton final : public engine::Component {
public:
    static constexpr const char* kTypeName = "ClosePanelButton";
    static void DescribeFields(engine::ComponentTypeBuilder<ClosePanelButton>& t);

    engine::Ref<engine::SceneObject> panel;

    void OnClicked();
};
