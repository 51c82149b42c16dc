#include "game/ui/FadeIn.h"

#include <algorithm>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

void FadeIn::DescribeFields(engine::ComponentTypeBuilder<FadeIn>& t) {
    t.Field("seconds", &FadeIn::seconds).Field("fromScale", &FadeIn::fromScale);
}

void FadeIn::OnActivate() { StartTask(Appear()); }

// Left as it would end, so a panel hidden mid-way never stays see-through.
void FadeIn::OnDeactivate() { Apply(1.0f); }

engine::FrameTask FadeIn::Appear() {
    float elapsed = 0;
    Apply(0.0f);
    while (elapsed < seconds) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::UnscaledDeltaTime();
        Apply(seconds > 0 ? std::min(elapsed / seconds, 1.0f) : 1.0f);
    }
    Apply(1.0f);
}

void FadeIn::Apply(float t) {
    // Eased out: quick at first, settling at the end.
    const float e = 1.0f - (1.0f - t) * (1.0f - t);
    if (auto* group = Owner().GetComponent<engine::CanvasGroup>()) group->alpha = e;
    const float s = fromScale + (1.0f - fromScale) * e;
    Owner().SetLocalScale({s, s, 1.0f});
}
