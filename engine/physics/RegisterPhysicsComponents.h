#pragma once

namespace engine {

// Makes the physics components known to scene and template files.
void RegisterPhysicsComponents();

}  // namespace engine
