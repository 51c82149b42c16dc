#pragma once
// One debris fragment of a voxel: hidden until the voxel breaks, then pushed
// away from the world origin, flying for 0.75 s and shrinking away.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Vec3.h"

class CubePiece final : public engine::Component {
public:
    static constexpr const char* kTypeName = "CubePiece";

    static constexpr float Force = 3.0f;
    bool _decreasing = false;
    engine::Vec3 _scaleDecrease{30, 30, 30};

    // Releases the piece: detached, smaller, with physics and a push.
    void Destroy();
    engine::FrameTask SetDecreasingDelay(float delay);

    void OnFrame() override;
};
