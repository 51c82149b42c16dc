/*
 * Keeps yaw and pitch as the camera's state: a drag changes the angles, then Apply rebuilds
 * position and rotation from them.
 */
#include "apps/authoring/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"

void OrbitCamera::Drag(engine::Vec2 delta) {
    yaw += delta.x * degreesPerPixel;
    // Short of 90 degrees cos(pitch) stays positive, so the camera can't swing over the top.
    pitch = std::clamp(pitch - delta.y * degreesPerPixel, -80.0f, 80.0f);
    Apply();
}

void OrbitCamera::Apply() {
    const float toRad = 3.14159265f / 180.0f;
    const float cy = std::cos(yaw * toRad), sy = std::sin(yaw * toRad);
    const float cp = std::cos(pitch * toRad), sp = std::sin(pitch * toRad);
    // Yaw 0 looks along +z from the -z side, as the game's camera does.
    const engine::Vec3 offset{-sy * cp * distance, sp * distance, -cy * cp * distance};
    Owner().SetLocalPosition(pivot + offset);
    Owner().SetLocalRotation(engine::Quat::Euler(pitch, yaw, 0));
}
