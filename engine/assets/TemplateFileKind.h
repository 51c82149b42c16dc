#pragma once

namespace engine {

// A template file's root is an object; a scene file's root stands for the
// scene and holds only its root objects.
enum class TemplateFileKind { Template, Scene };

}  // namespace engine
