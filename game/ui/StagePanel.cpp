/*
 * Fills in one list entry and decides whether its stage may be played. Init stores the stage and
 * draws the entry, and each later activation draws it again. Drawing and clicking both ask
 * IsLocked, so the look and the click follow one rule. An accepted click changes the stage through
 * the GameManager, then hides the list.
 */
#include "game/ui/StagePanel.h"

#include "engine/core/SceneObject.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"

void StagePanel::DescribeFields(engine::ComponentTypeBuilder<StagePanel>& t) {
    t.Field("stageNumber", &StagePanel::stageNumber)
        .Field("stageName", &StagePanel::stageName)
        .Field("lockIcon", &StagePanel::lockIcon)
        .Field("background", &StagePanel::background)
        .Field("unlockedColor", &StagePanel::unlockedColor)
        .Field("currentColor", &StagePanel::currentColor)
        .Field("lockedColor", &StagePanel::lockedColor)
        .Method("OnClicked", &StagePanel::OnClicked);
}

void StagePanel::Init(int index, const std::string& stage, engine::SceneObject* ui) {
    // MaxStage, CurrentStage and the catalogue count from 0: entry 3 is stored as 2 and stays
    // locked until MaxStage is 2.
    _stageIndex = index - 1;
    _stageSelectUI = ui;
    _stageName = stage;
    // One template serves every entry, so its number is written here.
    if (engine::Text* number = stageNumber.Get()) number->text = std::to_string(index);
    ShowLockState();
}

// The list is opened after stages may have been reached: read MaxStage anew.
void StagePanel::OnActivate() { ShowLockState(); }

bool StagePanel::IsLocked() const {
    GameManager& game = Managers::Game();
    if (_stageIndex > game.GetUserData().MaxStage) return true;
    // A catalogue entry without a target (a malformed one) cannot be played.
    const StageDatabase* stages = game.GetStageDatabase();
    // With no catalogue, or an index outside it, MaxStage alone decides; the range check also
    // guards the lookup below.
    const bool known = stages && _stageIndex >= 0 && static_cast<size_t>(_stageIndex) < stages->stages.size();
    return known && !stages->stages[static_cast<size_t>(_stageIndex)].HasEnemy();
}

void StagePanel::ShowLockState() {
    const bool locked = IsLocked();
    if (engine::Text* name = stageName.Get()) name->text = locked ? kLockedName : _stageName;
    if (engine::SceneObject* lock = lockIcon.Get()) lock->SetActive(locked);
    const bool current = _stageIndex == Managers::Game().GetUserData().CurrentStage;
    // Locked is tested first, so a current stage that is locked still gets lockedColor.
    if (engine::Image* bg = background.Get()) bg->color = locked ? lockedColor : current ? currentColor : unlockedColor;
}

void StagePanel::OnClicked() {
    if (IsLocked()) return;
    Managers::Game().ChangeStage(_stageIndex);
    if (engine::SceneObject* ui = _stageSelectUI.Get()) ui->SetActive(false);
}
