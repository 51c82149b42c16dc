/*
 * Builds the stage list from the catalogue and scrolls it. The first frame creates the entries and
 * then scrolls, since scrolling finds the current stage's entry by its child position. Later
 * activations only scroll. Each entry receives this panel's object, which it hides after a choice.
 */
#include "game/ui/StageSelectUI.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/VerticalLayout.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"
#include "game/ui/StagePanel.h"

void StageSelectUI::DescribeFields(engine::ComponentTypeBuilder<StageSelectUI>& t) {
    t.Field("parent", &StageSelectUI::parent).Field("stagePanel", &StageSelectUI::stagePanel).Method("Close", &StageSelectUI::Close);
}

void StageSelectUI::OnFirstFrame() {
    Init();
    ScrollToCurrent();
}

void StageSelectUI::OnActivate() {
    // Before the first frame has built the list there is no entry to scroll to; OnFirstFrame
    // scrolls that time.
    if (engine::RectTransform* list = parent.Get(); list && list->Owner().ChildCount() > 0) ScrollToCurrent();
}

void StageSelectUI::ScrollToCurrent() {
    engine::RectTransform* content = parent.Get();
    if (!content || !content->Owner().Parent()) return;
    const int index = Managers::Game().GetCurrentStage() - 1;
    if (index < 0 || index >= content->Owner().ChildCount()) return;
    // The positions and sizes read below come from the layout, so it has to run first.
    if (auto* layout = content->Owner().GetComponent<engine::VerticalLayout>()) layout->Arrange();
    const auto view = engine::RectTransform::PlacementOf(*content->Owner().Parent());
    const auto* entry = content->Owner().Child(index).GetComponent<engine::RectTransform>();
    if (!view || !entry) return;
    const float viewHeight = view->LocalSize().y;
    const float entryTop = -entry->anchoredPosition.y;
    // A list shorter than the view gives 0, which also keeps the clamp's upper bound from falling
    // below its lower one.
    const float range = std::max(0.0f, content->sizeDelta.y - viewHeight);
    // Entry centre minus half the view: top 900, height 100 and view 600 give 650. The first
    // entry, at top 0, gives -250 and is clamped to 0.
    content->anchoredPosition.y = std::clamp(entryTop + entry->sizeDelta.y * 0.5f - viewHeight * 0.5f, 0.0f, range);
}

void StageSelectUI::Init() {
    const StageDatabase* stages = Managers::Game().GetStageDatabase();
    engine::RectTransform* list = parent.Get();
    if (!stages || !list || !stagePanel) {
        engine::Log::Error("StageSelectUI: no stage catalogue, entry parent or entry template; the list stays empty.");
        return;
    }
    // Entries are only appended, so a second call would add the whole list again.
    for (size_t i = 0; i < stages->stages.size(); ++i) {
        engine::SceneObject& entry = stagePanel->Instantiate(&list->Owner());
        // A name per entry, so a tester or the autoplay bot can find stage k.
        entry.SetName("Stage" + std::to_string(i + 1));
        if (StagePanel* panel = entry.GetComponent<StagePanel>())
            panel->Init(static_cast<int>(i) + 1, stages->stages[i].name, &Owner());
    }
}

void StageSelectUI::ToggleUI(bool toggle) { Owner().SetActive(toggle); }
