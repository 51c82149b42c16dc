#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Asset.h"
#include <vector>

#include "engine/core/Color.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Repeat, Clamp };

// RGBA8 pixels kept on the CPU, readable and writable; the GL device uploads
// them when Version() changes. Rows are stored bottom row first, so pixel
// (0, 0) is the bottom-left corner and texture coordinate (0, 0) maps to it,
// as OpenGL and mesh UVs expect.
class Texture : public Asset {
public:
    static constexpr const char* kAssetTypeName = "Texture";

public:
    Texture();  // 1x1 white
    Texture(int width, int height, Color fill = Color::White());
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    // The moved-from texture is left 1x1 white under a new identity.
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;

    // `rgba` holds width*height*4 bytes, bottom row first. Returns nullptr
    // (logged) when the size does not match.
    static std::unique_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Same, with rows listed top row first (as image files and glyph rasterisers do).
    static std::unique_ptr<Texture> FromPixelsTopDown(int width, int height,
                                                      const std::vector<std::uint8_t>& rgba);
    // A PNG file, at most PngDecoder::kMaxSide pixels per side. Returns nullptr,
    // with the error logged, on a missing or corrupt file or one of another format.
    static std::unique_ptr<Texture> FromPng(const std::string& path);
    static std::unique_ptr<Texture> FromPngBytes(std::span<const std::uint8_t> bytes, const std::string& name);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Clamped to the edge outside the texture.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Bilinear sample at normalised coordinates, following the wrap mode;
    // texel centres sit at (i + 0.5) / size.
    Color GetPixelBilinear(float u, float v) const;

    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // Replaces all pixels; ignored (logged) when the size is wrong.
    void SetPixels(std::vector<std::uint8_t> rgba);

    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter f) { _filter = f; ++_version; }
    TextureWrap Wrap() const { return _wrap; }
    void SetWrap(TextureWrap w) { _wrap = w; ++_version; }

    // Identity for GPU caches; a copy gets its own.
    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

private:
    Color Texel(int x, int y) const;
    int WrapIndex(int i, int size) const;

    int _width = 1;
    int _height = 1;
    std::vector<std::uint8_t> _pixels;
    TextureFilter _filter = TextureFilter::Linear;
    TextureWrap _wrap = TextureWrap::Repeat;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

}  // namespace engine
