#pragma once
// Settings for everything below an object: its opacity multiplies the alpha
// of every element under it (groups inside groups multiply), and it can make
// the elements below it non-interactable (buttons ignore the pointer but
// still catch it) or transparent to the pointer altogether.
#include "engine/core/Component.h"
#include "engine/core/ComponentTypeBuilder.h"

namespace engine {

class CanvasGroup : public Component {
public:
    static constexpr const char* kTypeName = "CanvasGroup";
    static void DescribeFields(ComponentTypeBuilder<CanvasGroup>& t);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Whether the enabled groups on `object` and above it allow interaction.
    static bool AllowsInteraction(const SceneObject& object);
};

}  // namespace engine
