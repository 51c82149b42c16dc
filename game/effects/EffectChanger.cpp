#include "game/effects/EffectChanger.h"
