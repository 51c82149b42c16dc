/*
 * Finds its label through UiLabels on the first frame, then writes the game's CannonballCount into
 * it every frame.
 */
#include "game/ui/CannonballUI.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/Managers.h"
#include "game/ui/UiLabels.h"

void CannonballUI::OnFirstFrame() { _text = UiLabels::TextOn(&Owner(), kTypeName); }

void CannonballUI::OnFrame() { UiLabels::WriteNumber(_text, Managers::Game().CannonballCount); }
