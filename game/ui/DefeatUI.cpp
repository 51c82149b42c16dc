/*
 * Hides the owner's direct children on each activation, then starts a task that, after its delay,
 * activates every one of them, including those that were inactive before.
 */
#include "game/ui/DefeatUI.h"

#include "engine/core/SceneObject.h"

namespace {
void SetChildrenActive(engine::SceneObject& o, bool active) {
    for (int i = 0; i < o.ChildCount(); ++i) o.Child(i).SetActive(active);
}
}  // namespace

void DefeatUI::OnActivate() {
    SetChildrenActive(Owner(), false);
    StartTask(ActivateDefeatUIAfterDelay(0.5f));
}

engine::FrameTask DefeatUI::ActivateDefeatUIAfterDelay(float delay) {
    co_await engine::Seconds{delay};
    SetChildrenActive(Owner(), true);
}
