#pragma once

// Makes every game component type known to scene and template files, and
// the game's data assets (the stage catalogue) loadable by resource path; defines the project's physics layers.
void RegisterGameComponents();

// The collision rules between the game's layers, for the running physics
// world: released debris flies free of the target it came from (touching
// the voxels it burst out of, or other debris, would only cost time);
// balls still touch both.
void ConfigureGamePhysics();
