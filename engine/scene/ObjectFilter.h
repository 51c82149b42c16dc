#pragma once

namespace engine {

// Which objects a scene lookup sees: those active in the hierarchy (and
// enabled components on them), or every one.
enum class ObjectFilter { ActiveOnly, IncludeInactive };

}  // namespace engine
