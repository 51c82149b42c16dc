/*
 * Activates the object bound to the stageSelectUI field; when that reference is empty, a click
 * does nothing.
 */
#include "game/ui/StageSelectButton.h"

#include "engine/core/SceneObject.h"

void StageSelectButton::DescribeFields(engine::ComponentTypeBuilder<StageSelectButton>& t) {
    t.Field("stageSelectUI", &StageSelectButton::stageSelectUI).Method("OnClicked", &StageSelectButton::OnClicked);
}

void StageSelectButton::OnClicked() {
    if (engine::SceneObject* ui = stageSelectUI.Get()) ui->SetActive(true);
}
