#pragma once
// Motion for a panel or control that appears: each time its object is
// shown it fades in (through the canvas group on the object) and grows
// from a little smaller to its size, over a fifth of a second of unscaled
// time. It never delays or blocks the pointer: a button under it takes a
// click at once.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class FadeIn final : public engine::Component {
public:
    static constexpr const char* kTypeName = "FadeIn";
    static void DescribeFields(engine::ComponentTypeBuilder<FadeIn>& t);

    float seconds = 0.2f;
    float fromScale = 0.85f;

    void OnActivate() override;
    void OnDeactivate() override;

private:
    engine::FrameTask Appear();
    void Apply(float t);
};
