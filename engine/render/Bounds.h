#pragma once
// Bounds moved to core, below physics and rendering both; render code that
// includes it from here keeps working.
#include "engine/core/Bounds.h"
