/*
 * Registers the group's fields and decides whether an object may be interacted with by climbing
 * from it to the scene root.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

void CanvasGroup::DescribeFields(ComponentTypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    std::vector<CanvasGroup*> groups;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        groups.clear();
        o->GetComponents(groups);
        // One refusing group is enough: a group nearer the object cannot allow it again.
        for (const CanvasGroup* g : groups)
            if (g->Enabled() && !g->interactable) return false;
    }
    return true;
}

}  // namespace engine
