#pragma once
// Decodes PNG files, and only PNG files, into RGBA8 rows bottom row first (as
// Texture keeps them). The declared size is checked before anything is decoded:
// at most kMaxSide pixels per side, so a small file cannot ask for gigabytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class PngDecoder {
public:
    static constexpr int kMaxSide = 8192;

    // False with `error` set when the bytes are not a PNG file or cannot be used.
    static bool Decode(std::span<const std::uint8_t> bytes, int& width, int& height,
                       std::vector<std::uint8_t>& bottomUpRgba, std::string& error);
};

}  // namespace engine
