#pragma once

// Makes every game component type known to scene and template files, and
// the game's data assets (the stage catalogue) loadable by resource path; defines the project's physics layers.
void RegisterGameComponents();
