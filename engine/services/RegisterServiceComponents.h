#pragma once
namespace engine {

// Makes the services' components known to scene and template files: the
// main-thread dispatcher, and the screens of the desktop services.
void RegisterServiceComponents();

}  // namespace engine
