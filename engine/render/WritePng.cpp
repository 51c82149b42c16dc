/*
 * Turns a bottom-up RGBA8 image into a top-down PNG by copying it row by row into a second buffer.
 * The texture overload passes its size and pixels to the span overload, which does the checks and
 * the logging.
 */
#include "engine/render/WritePng.h"

#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba) {
    // Widened to size_t before multiplying, so large sizes don't overflow int. A 2x2 image needs
    // 16 bytes; extra bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("WritePng: {0}x{1} pixels need {2} bytes, got {3}", width, height,
                   static_cast<long long>(width) * height * 4, rgba.size());
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> topDown(stride * height);
    // With height 3, source row 0 lands in row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(height - 1 - y) * stride], &rgba[static_cast<size_t>(y) * stride], stride);
    if (stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(stride)) == 0) {
        Log::Error("WritePng: cannot write '{0}'", path);
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const Texture& texture) {
    return WritePng(path, texture.Width(), texture.Height(), texture.Pixels());
}

}  // namespace engine
