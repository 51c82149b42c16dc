#include "game/ui/DefeatUI.h"

#include "engine/core/SceneObject.h"

void DefeatUI::OnActivate() {
    Owner().SetChildrenActive(false);
    StartTask(ActivateDefeatUIAfterDelay(0.5f));
}

engine::FrameTask DefeatUI::ActivateDefeatUIAfterDelay(float delay) {
    co_await engine::Seconds{delay};
    Owner().SetChildrenActive(true);
}
