/*
 * Exposes OnClicked by name for scene binding and passes each click to the game manager's Restart.
 */
#include "game/ui/RestartButton.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "game/core/Managers.h"

void RestartButton::DescribeFields(engine::ComponentTypeBuilder<RestartButton>& t) {
    t.Method("OnClicked", &RestartButton::OnClicked);
}

void RestartButton::OnClicked() { Managers::Game().Restart(); }
