#pragma once

namespace engine {

// Whether a query (ray cast, box overlap) reports trigger colliders.
enum class TriggerQuery { Collide, Ignore };

}  // namespace engine
