#pragma once
// How big a stage's target looks as a player first sees it, and the scale
// that makes it fill the middle third of the portrait column: its width
// about 60 % of the column or its height about a third, whichever binds,
// with room to turn (its widest side, once it spins round, still inside).
#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace content {

class StageFraming {
public:
    // The game scene's view of the target holder: the camera where the
    // cannon places it, its field of view and the holder's place, in a
    // 540x960 window. Kept equal to assets/scenes/Game.json and the cannon
    // template (a test measures the real scene).
    struct View {
        engine::Vec3 camera{0, 3.6f, -6};
        engine::Quat cameraRotation = engine::Quat::Euler(2.5f, 0, 0);
        float fieldOfView = 60;
        engine::Vec3 holder{0, 4.2f, 9};
        int width = 540, height = 960;
    };
    struct Size {
        float width = 0, height = 0;  // fractions of the column, as first seen
        float widestTurning = 0;      // widest fraction over a whole turn
        float voxelPixels = 0;        // a voxel's edge at the holder's depth
    };
    static constexpr float kWidth = 0.60f, kHeight = 0.33f, kTurning = 0.88f;
    static constexpr float kMinVoxelPixels = 8.0f;

    // `cells`: the voxels' offsets from the target's centre at scale 1.
    static Size Measure(const std::vector<engine::Vec3>& cells, const engine::Quat& rotation, float scale,
                        const View& view);
    // `fill` above 1 frames a showpiece bigger (at most 1.15: it still
    // stays inside the middle third).
    static float Fit(const std::vector<engine::Vec3>& cells, const engine::Quat& rotation, const View& view,
                     float fill = 1.0f);
};

}  // namespace content
