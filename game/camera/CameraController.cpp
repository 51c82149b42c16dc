/*
 * Finds the cannon, from the authored reference or else from the game manager, and moves its owner
 * there once; with neither, the owner stays where it was placed.
 */
#include "game/camera/CameraController.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "game/cannon/Cannon.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"

void CameraController::DescribeFields(engine::ComponentTypeBuilder<CameraController>& t) {
    t.Field("_cannon", &CameraController::_cannon);
}

void CameraController::OnFirstFrame() {
    if (!_cannon) _cannon = Managers::Game().Cannon;
    const Cannon* cannon = _cannon.Get();
    if (!cannon) return;
    Owner().SetPosition(cannon->Owner().Position() + cannon->cameraOffset);
}
