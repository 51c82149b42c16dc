#pragma once
// The colour aid's symbols as images, drawn from the same shapes the voxel
// shader draws: a dark mark in a white outline for the loaded ball
// (Textures/Marks/<name>.png), and the preview's dot with the mark inside
// (Textures/Marks/dots_<name>.png), one per symbol.
#include <filesystem>

#include "apps/content-builder/Image.h"
#include "engine/core/Vec2.h"

namespace content {

class MarkSprites {
public:
    // Signed distance to symbol `mark` (1 to 8) on the -1..1 square, y up;
    // negative inside.
    static float Distance(int mark, engine::Vec2 p);
    static Image Mark(int mark, int size = 64);
    static Image Dots(int mark, int size = 64);
    static bool WriteAll(const std::filesystem::path& assets);
};

}  // namespace content
