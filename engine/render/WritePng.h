#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Writes width*height RGBA8 pixels given bottom row first (the engine's
// order, as ReadPixels returns them) as a PNG with the top row first.
// Returns false, logged, when the data is short or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba);
bool WritePng(const std::string& path, const Texture& texture);

}  // namespace engine
