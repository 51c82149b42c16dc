#pragma once

namespace engine {

// Makes the render module's components known to scene files by name.
void RegisterRenderComponents();

}  // namespace engine
