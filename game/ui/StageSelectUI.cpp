/*
 * On its first frame the panel makes one copy of the entry template per catalogue stage under the
 * list parent, and hands each copy its number, its name and this panel's object to close. Init
 * adds entries without clearing old ones, so a second call would list every stage twice.
 */
#include "game/ui/StageSelectUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"
#include "game/ui/StagePanel.h"

void StageSelectUI::DescribeFields(engine::ComponentTypeBuilder<StageSelectUI>& t) {
    t.Field("parent", &StageSelectUI::parent).Field("stagePanel", &StageSelectUI::stagePanel).Method("Close", &StageSelectUI::Close);
}

void StageSelectUI::OnFirstFrame() { Init(); }

void StageSelectUI::Init() {
    const StageDatabase* stages = Managers::Game().GetStageDatabase();
    engine::RectTransform* list = parent.Get();
    if (!stages || !list || !stagePanel) {
        engine::Log::Error("StageSelectUI: no stage catalogue, entry parent or entry template; the list stays empty.");
        return;
    }
    for (size_t i = 0; i < stages->stages.size(); ++i) {
        engine::SceneObject& entry = stagePanel->Instantiate(&list->Owner());
        // A name per entry, so a tester or the autoplay bot can find stage k.
        entry.SetName("Stage" + std::to_string(i + 1));
        // Init takes a one-based number: i = 0 gives the entry "Stage1" and index 1.
        if (StagePanel* panel = entry.GetComponent<StagePanel>())
            panel->Init(static_cast<int>(i) + 1, stages->stages[i].name, &Owner());
    }
}

void StageSelectUI::ToggleUI(bool toggle) { Owner().SetActive(toggle); }
