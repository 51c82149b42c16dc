/*
 * Leaves both frame callbacks empty; the class holds no state.
 */
#include "game/ui/VibrateButton.h"

void VibrateButton::OnFirstFrame() {}
void VibrateButton::OnFrame() {}
