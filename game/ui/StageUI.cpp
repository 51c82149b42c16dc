/*
 * Rewrites the label from the player record at each stage event, then decides whether the review
 * panel opens. The label has to be found before the handler first runs, since the handler writes
 * to it.
 */
#include "game/ui/StageUI.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/store/Stores.h"
#include "engine/ui/Text.h"
#include "game/core/Managers.h"
#include "game/ui/UiLabels.h"

void StageUI::DescribeFields(engine::ComponentTypeBuilder<StageUI>& t) { t.Field("reviewPanel", &StageUI::reviewPanel); }

void StageUI::OnFirstFrame() {
    _text = UiLabels::TextOn(&Owner(), kTypeName);
    engine::Ref<StageUI> self(this);
    Managers::Game().OnStageChanged.Subscribe([self] {
        if (StageUI* s = self.Get()) s->OnStageChanged();
    });
    // Called directly once, so the label also shows a stage that was set before the subscription.
    OnStageChanged();
}

void StageUI::OnStageChanged() {
    const int stage = Managers::Game().GetUserData().CurrentStage;
    UiLabels::Write(_text, "Level " + std::to_string(stage + 1));
    // The index is zero-based: 2 and 5 are the stages labelled "Level 3" and "Level 6".
    if (stage != 2 && stage != 5) return;
    // Without the save store nothing was ever accepted: absent reads as false.
    const bool reviewed = engine::Stores::Exists() && engine::Stores::Saves().GetBool("isReview", false);
    if (reviewed) return;
    if (engine::SceneObject* panel = reviewPanel.Get()) panel->SetActive(true);
    else engine::Log::Warning("StageUI: no review panel to open");
}
