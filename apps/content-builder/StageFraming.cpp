/*
 * Measures how large a voxel target looks through the game camera and searches for the scale that
 * fits it. Measure projects the cells to pixels in the first pose and at steps of a full turn; Fit
 * calls it repeatedly, growing or shrinking the scale until the tightest limit is just met.
 */
#include "apps/content-builder/StageFraming.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/render/RenderCamera.h"

namespace content {

using engine::Quat;
using engine::Vec3;

namespace {

struct Box {
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
};

Box Project(const std::vector<Vec3>& cells, const Quat& rotation, float scale, const engine::RenderCamera& camera,
            const StageFraming::View& view) {
    Box box;
    for (const Vec3& c : cells)
        for (int k = 0; k < 8; ++k) {
            // Bits 0, 1 and 2 of k pick the side on x, y and z, so k = 5 is the corner (+0.5,
            // -0.5, +0.5).
            const Vec3 corner{c.x + ((k & 1) ? 0.5f : -0.5f), c.y + ((k & 2) ? 0.5f : -0.5f),
                              c.z + ((k & 4) ? 0.5f : -0.5f)};
            const Vec3 p = camera.WorldToScreen(view.holder + rotation * (corner * scale), view.width, view.height);
            box.minX = std::min(box.minX, p.x);
            box.maxX = std::max(box.maxX, p.x);
            box.minY = std::min(box.minY, p.y);
            box.maxY = std::max(box.maxY, p.y);
        }
    return box;
}

}  // namespace

StageFraming::Size StageFraming::Measure(const std::vector<Vec3>& cells, const Quat& rotation, float scale,
                                         const View& view) {
    engine::RenderCamera camera;
    camera.position = view.camera;
    camera.rotation = view.cameraRotation;
    camera.fieldOfView = view.fieldOfView;
    Size size;
    const Box first = Project(cells, rotation, scale, camera, view);
    size.width = (first.maxX - first.minX) / static_cast<float>(view.width);
    size.height = (first.maxY - first.minY) / static_cast<float>(view.height);
    for (int a = 0; a < 360; a += 15) {
        // The extra turn multiplies from the left, so the target spins about the upright axis
        // after it has been leaned.
        const Box turned = Project(cells, Quat::AngleAxis(static_cast<float>(a), Vec3::Up()) * rotation, scale, camera, view);
        size.widestTurning = std::max(size.widestTurning, (turned.maxX - turned.minX) / static_cast<float>(view.width));
    }
    const float depth = camera.WorldToScreen(view.holder, view.width, view.height).z;
    // With the default view this is 480 / tan(30 degrees), about 831 px; at a depth near 15 a
    // scale of 0.2 gives voxels about 11 px wide.
    const float focal = static_cast<float>(view.height) * 0.5f /
                        std::tan(view.fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    size.voxelPixels = scale * focal / depth;
    return size;
}

float StageFraming::Fit(const std::vector<Vec3>& cells, const Quat& rotation, const View& view, float fill) {
    fill = std::clamp(fill, 0.5f, 1.15f);
    float scale = 0.2f;
    // The projection is nearly linear in the scale; a few rounds settle it.
    for (int round = 0; round < 6; ++round) {
        const Size s = Measure(cells, rotation, scale, view);
        const float over = std::max({s.width / (kWidth * fill), s.height / (kHeight * fill),
                                     s.widestTurning / std::min(0.95f, kTurning * fill)});
        // With no cells the box stays inverted and its sides come out negative, so over is 0 and
        // the scale is left alone instead of being divided by zero.
        if (over <= 0) break;
        scale /= over;
    }
    // Three significant digits: the catalogue stays short and readable.
    const float digits = std::pow(10.0f, 2.0f - std::floor(std::log10(scale)));
    return std::floor(scale * digits) / digits;
}

}  // namespace content
