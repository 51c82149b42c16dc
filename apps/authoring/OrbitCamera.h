#pragma once
// Turns its object (the camera) around a point: dragging swings it left and
// right and tilts it up and down; the distance stays.
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

class OrbitCamera final : public engine::Component {
public:
    static constexpr const char* kTypeName = "OrbitCamera";

    engine::Vec3 pivot;
    float distance = 30.0f;
    float yaw = -30.0f;   // degrees about the vertical
    float pitch = 20.0f;  // degrees above the horizon
    float degreesPerPixel = 0.35f;

    void Drag(engine::Vec2 delta);
    void Apply();
    void OnFirstFrame() override { Apply(); }
};
