#pragma once

namespace engine {

// Single replaces the loaded scenes (objects marked to survive stay);
// Additive adds the scene beside them.
enum class LoadSceneMode { Single, Additive };

}  // namespace engine
