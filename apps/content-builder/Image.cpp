/*
 * Stores colours as 8-bit RGBA texels and looks them up by pixel or by uv. Pixel rows count from
 * the top and v from the bottom, so SampleNearest and Paint each flip between the two. Colours are
 * rounded by ToByte going in and scaled back by FromByte coming out.
 */
#include "apps/content-builder/Image.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Color;
using engine::Vec2;

namespace {

std::uint8_t ToByte(float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

float FromByte(std::uint8_t b) { return static_cast<float>(b) / 255.0f; }

// A tiny negative t such as -1e-9 rounds to exactly 1 here, so SampleNearest still has to cap its
// index.
float Wrap(float t) { return t - std::floor(t); }

}  // namespace

Image::Image(int width, int height, const Color& fill)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4) {
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = ToByte(fill.r);
        _pixels[i + 1] = ToByte(fill.g);
        _pixels[i + 2] = ToByte(fill.b);
        _pixels[i + 3] = ToByte(fill.a);
    }
}

Color Image::GetPixel(int x, int y) const {
    if (IsEmpty()) return Color::White();
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * _width + x) * 4;
    return {FromByte(_pixels[i]), FromByte(_pixels[i + 1]), FromByte(_pixels[i + 2]), FromByte(_pixels[i + 3])};
}

void Image::SetPixel(int x, int y, const Color& color) {
    // Writes outside the image are dropped, while GetPixel moves such reads to the nearest edge.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * _width + x) * 4;
    _pixels[i] = ToByte(color.r);
    _pixels[i + 1] = ToByte(color.g);
    _pixels[i + 2] = ToByte(color.b);
    _pixels[i + 3] = ToByte(color.a);
}

Color Image::SampleNearest(const Vec2& uv) const {
    if (IsEmpty()) return Color::White();
    const int x = std::min(_width - 1, static_cast<int>(Wrap(uv.x) * _width));
    const int row = std::min(_height - 1, static_cast<int>(Wrap(uv.y) * _height));
    return GetPixel(x, _height - 1 - row);
}

void Image::Paint(const std::function<Color(const Vec2&)>& painter) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            // Takes the texel's centre: in a 4 by 4 image, y = 0 gives v = 0.875, which
            // SampleNearest turns into row 3 and so back into y = 0.
            const Vec2 uv{(static_cast<float>(x) + 0.5f) / _width, 1.0f - (static_cast<float>(y) + 0.5f) / _height};
            SetPixel(x, y, painter(uv));
        }
}

Color Image::Quantised(const Color& color) {
    return {FromByte(ToByte(color.r)), FromByte(ToByte(color.g)), FromByte(ToByte(color.b)), FromByte(ToByte(color.a))};
}

}  // namespace content
