/*
 * Ties a component to its owner's activity and to the current task scheduler, which receives the
 * component as the owner of its tasks.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"

namespace engine {

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const { return _enabled && _owner && _owner->ActiveInHierarchy(); }

TaskHandle Component::StartTask(FrameTask task) { return TaskScheduler::Current().Start(*this, std::move(task)); }

void Component::StopAllTasks() {
    if (!_tasks.empty()) TaskScheduler::Current().StopAllOf(*this);
}

}  // namespace engine
