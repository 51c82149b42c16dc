/*
 * Hides the object bound as panel when OnClicked, registered by name in DescribeFields, is called;
 * with no panel it logs a warning naming its owner.
 */
#include "game/ui/ClosePanelButton.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void ClosePanelButton::DescribeFields(engine::ComponentTypeBuilder<ClosePanelButton>& t) {
    t.Field("panel", &ClosePanelButton::panel);
    t.Method("OnClicked", &ClosePanelButton::OnClicked);
}

void ClosePanelButton::OnClicked() {
    if (engine::SceneObject* p = panel.Get()) p->SetActive(false);
    else engine::Log::Warning("ClosePanelButton on \"{0}\": no panel to close", Owner().Name());
}
