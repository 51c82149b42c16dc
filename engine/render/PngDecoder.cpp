#include "engine/render/PngDecoder.h"

#include <cstring>
#include <limits>
#include <vector>

// The image library is built here with its PNG reader alone, so no other format
// it knows can be slipped in under a ".png" name, and with its own size limit.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// Walks the chunks up to "IEND" and refuses a file whose chunks do not fit in
// it: the image library sizes its buffer from a data chunk's declared length
// before it looks whether the file holds that much (2 GiB asked for by a file
// of a few hundred bytes). Empty "IDAT" chunks are allowed in a PNG file, but
// the library copies from a null pointer on meeting one before any data
// (undefined behaviour); they hold nothing, so they are left out of `tidied`
// (which stays empty when there are none).
bool CheckChunks(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& tidied, std::string& error) {
    size_t copied = 0;
    for (size_t at = 8;;) {
        if (bytes.size() - at < 12) {
            error = "the PNG file is cut short: it ends at byte " + std::to_string(bytes.size()) + " before its end chunk";
            return false;
        }
        const std::uint64_t length = BigEndian32(bytes.data() + at);
        if (length > bytes.size() - at - 12) {
            error = "a PNG chunk at byte " + std::to_string(at) + " declares " + std::to_string(length) +
                    " bytes, more than the file holds";
            return false;
        }
        const std::uint8_t* type = bytes.data() + at + 4;
        if (length == 0 && std::memcmp(type, "IDAT", 4) == 0) {
            tidied.insert(tidied.end(), bytes.begin() + static_cast<std::ptrdiff_t>(copied),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at));
            copied = at + 12;
        }
        at += 12 + static_cast<size_t>(length);
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    if (copied != 0)
        tidied.insert(tidied.end(), bytes.begin() + static_cast<std::ptrdiff_t>(copied), bytes.end());
    return true;
}

}  // namespace

bool PngDecoder::Decode(std::span<const std::uint8_t> bytes, int& width, int& height,
                        std::vector<std::uint8_t>& bottomUpRgba, std::string& error) {
    // The signature, then the header chunk: length 13, "IHDR", width, height.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (bytes.size() < 33 || BigEndian32(bytes.data() + 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        error = "the PNG header is missing or cut short";
        return false;
    }
    const std::uint32_t w = BigEndian32(bytes.data() + 16), h = BigEndian32(bytes.data() + 20);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        error = "the image declares " + std::to_string(w) + "x" + std::to_string(h) + " pixels; at most " +
                std::to_string(kMaxSide) + " per side are read";
        return false;
    }
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "the file is too large";
        return false;
    }
    std::vector<std::uint8_t> tidied;
    if (!CheckChunks(bytes, tidied, error)) return false;
    if (!tidied.empty()) bytes = tidied;
    int x = 0, y = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &x, &y, &channels, 4);
    if (data == nullptr) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot be decoded";
        return false;
    }
    // One copy, turning the file's top-down rows into the bottom-up order.
    const size_t row = static_cast<size_t>(x) * 4;
    bottomUpRgba.resize(row * static_cast<size_t>(y));
    for (int r = 0; r < y; ++r)
        std::memcpy(&bottomUpRgba[static_cast<size_t>(y - 1 - r) * row], data + static_cast<size_t>(r) * row, row);
    stbi_image_free(data);
    width = x;
    height = y;
    return true;
}

}  // namespace engine
