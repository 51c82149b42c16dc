#pragma once
// The stage label ("Level " and the one-based stage); it also opens the
// review panel on the third and the sixth stage until the player has
// accepted the review.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Text;
template <typename T>
class ComponentTypeBuilder;
}  // namespace engine

class StageUI final : public engine::Component {
public:
    static constexpr const char* kTypeName = "StageUI";
    static void DescribeFields(engine::ComponentTypeBuilder<StageUI>& t);

    engine::Ref<engine::SceneObject> reviewPanel;
    engine::Ref<engine::Text> _text;

    void OnStageChanged();
    void OnFirstFrame() override;
};
