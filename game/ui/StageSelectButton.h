/*
 * Declares a button component with one bindable reference, the object that its click handler makes
 * active.
 */
#pragma once
// Opens the stage list.
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Ref.h"

class StageSelectButton final : public engine::Component {
public:
    static constexpr const char* kTypeName = "StageSelectButton";
    static void DescribeFields(engine::ComponentTypeBuilder<StageSelectButton>& t);

    engine::Ref<engine::SceneObject> stageSelectUI;

    void OnClicked();
};
