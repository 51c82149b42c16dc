/*
 * Leaves both frame callbacks empty, so they do no work.
 */
#include "game/ui/SoundButton.h"

void SoundButton::OnFirstFrame() {}
void SoundButton::OnFrame() {}
