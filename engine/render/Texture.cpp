/*
 * Holds an image in memory and gives caches a way to tell when it changed: the id names the
 * texture, and the version rises with each change to its contents. Loading runs from FromPng
 * through FromPngBytes and the decoder to FromPixels, which checks the byte count. The pixel
 * buffer must hold exactly width * height * 4 bytes, because Texel indexes it unchecked;
 * constructors, assignments and SetPixels all keep to that size.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/PngDecoder.h"

#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Atomic, so textures made on different threads still get different ids.
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

// Rounds to the nearest byte after clamping: 0.5 becomes 127.5 and then 128, and 1.7 becomes 255.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture::Texture() : Texture(1, 1) {}

// Sizes below 1 are raised to 1, so there is at least one texel to read.
Texture::Texture(int width, int height, Color fill)
    : _width(std::max(1, width)), _height(std::max(1, height)), _id(NextTextureId()) {
    _pixels.resize(static_cast<size_t>(_width) * _height * 4);
    const std::uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < _pixels.size(); i += 4) std::memcpy(&_pixels[i], px, 4);
}

// The version is not copied: the new id starts again at version 1.
Texture::Texture(const Texture& other)
    : _width(other._width),
      _height(other._height),
      _pixels(other._pixels),
      _filter(other._filter),
      _wrap(other._wrap),
      _id(NextTextureId()) {}

// The id stays and the version rises, so a cache refreshes the entry it has. Self-assignment
// changes nothing and leaves the version alone.
Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    _width = other._width;
    _height = other._height;
    _pixels = other._pixels;
    _filter = other._filter;
    _wrap = other._wrap;
    ++_version;
    return *this;
}

Texture::Texture(Texture&& other) noexcept
    : _width(other._width),
      _height(other._height),
      _pixels(std::move(other._pixels)),
      _filter(other._filter),
      _wrap(other._wrap),
      _id(other._id),
      _version(other._version) {
    other._width = other._height = 1;
    // Four bytes match the 1x1 size just set, so the moved-from texture can still be read.
    other._pixels.assign(4, 255);
    other._id = NextTextureId();
}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this == &other) return *this;
    _width = other._width;
    _height = other._height;
    _pixels = std::move(other._pixels);
    _filter = other._filter;
    _wrap = other._wrap;
    // Keep this texture's identity so GPU caches see new contents, not a new texture.
    ++_version;
    other._width = other._height = 1;
    other._pixels.assign(4, 255);
    // The source's version is not raised here, so the new id is what shows a cache that its
    // contents changed.
    other._id = NextTextureId();
    return *this;
}

std::unique_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // The sign tests are needed besides the byte count: -2 x -2 would wrap round to the 16 bytes
    // of a 2x2 image.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("Texture: {0}x{1} pixels need {2} bytes, got {3}", width, height,
                   static_cast<long long>(width) * height * 4, rgba.size());
        return nullptr;
    }
    auto t = std::make_unique<Texture>(width, height);
    t->_pixels = std::move(rgba);
    return t;
}

std::unique_ptr<Texture> Texture::FromPixelsTopDown(int width, int height,
                                                    const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("Texture: {0}x{1} pixels need {2} bytes, got {3}", width, height,
                   static_cast<long long>(width) * height * 4, rgba.size());
        return nullptr;
    }
    std::vector<std::uint8_t> flipped(rgba.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // With three rows, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * row], &rgba[static_cast<size_t>(y) * row], row);
    return FromPixels(width, height, std::move(flipped));
}

std::unique_ptr<Texture> Texture::FromPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Texture: cannot load '{0}': the file cannot be read", path);
        return nullptr;
    }
    // Stream buffer iterators read raw bytes and skip no whitespace. The extra parentheses stop
    // the line from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromPngBytes(bytes, path);
}

std::unique_ptr<Texture> Texture::FromPngBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    if (!PngDecoder::Decode(bytes, w, h, rgba, error)) {
        Log::Error("Texture: cannot load '{0}': {1}", name, error);
        return nullptr;
    }
    // The decoder already delivers the bottom row first, so the rows must not be flipped again.
    return FromPixels(w, h, std::move(rgba));
}

int Texture::WrapIndex(int i, int size) const {
    if (_wrap == TextureWrap::Clamp) return std::clamp(i, 0, size - 1);
    // The remainder takes the sign of i, so with size 4, index -1 gives -1 and is moved up to 3.
    const int m = i % size;
    return m < 0 ? m + size : m;
}

// x and y must already lie inside the texture; callers clamp or wrap them first.
Color Texture::Texel(int x, int y) const {
    const std::uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture::GetPixel(int x, int y) const {
    return Texel(std::clamp(x, 0, _width - 1), std::clamp(y, 0, _height - 1));
}

void Texture::SetPixel(int x, int y, const Color& c) {
    // Writes outside are dropped without raising the version, whereas GetPixel clamps to the edge.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    ++_version;
}

Color Texture::GetPixelBilinear(float u, float v) const {
    // Converting NaN or infinity to an integer is undefined, so these coordinates read the corner
    // texel.
    if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
    // The half texel shift puts centres on whole numbers. At width 4, u = 0.5 gives 1.5, an even
    // mix of texels 1 and 2; u = 0 gives -0.5, which mixes texels 3 and 0 when repeating.
    const float fx = u * _width - 0.5f;
    const float fy = v * _height - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    // Keep the integer maths in range for far-out coordinates before wrapping.
    const auto index = [this](float f, int size) {
        // The range -1 to size is enough, as WrapIndex brings anything past an edge to the edge
        // texel.
        if (_wrap == TextureWrap::Clamp) return static_cast<int>(std::clamp(f, -1.0f, static_cast<float>(size)));
        // Reducing by a multiple of the size keeps the wrapped index: for size 4, 5001 becomes
        // 905, and both wrap to 1.
        return static_cast<int>(std::fmod(static_cast<double>(f), static_cast<double>(size) * 1024.0));
    };
    const int x0 = WrapIndex(index(x0f, _width), _width), x1 = WrapIndex(index(x0f, _width) + 1, _width);
    const int y0 = WrapIndex(index(y0f, _height), _height), y1 = WrapIndex(index(y0f, _height) + 1, _height);
    const Color a = Texel(x0, y0), b = Texel(x1, y0), c = Texel(x0, y1), d = Texel(x1, y1);
    const auto lerp = [](float p, float q, float t) { return p + (q - p) * t; };
    return {lerp(lerp(a.r, b.r, tx), lerp(c.r, d.r, tx), ty), lerp(lerp(a.g, b.g, tx), lerp(c.g, d.g, tx), ty),
            lerp(lerp(a.b, b.b, tx), lerp(c.b, d.b, tx), ty), lerp(lerp(a.a, b.a, tx), lerp(c.a, d.a, tx), ty)};
}

// Width and height stay as they are, so only a buffer of the present size fits. The version rises
// once, however many pixels differ.
void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != _pixels.size()) {
        Log::Error("Texture: SetPixels needs {0} bytes, got {1}", _pixels.size(), rgba.size());
        return;
    }
    _pixels = std::move(rgba);
    ++_version;
}

}  // namespace engine
