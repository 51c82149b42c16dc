#pragma once
// An RGBA image with 8 bits per channel, stored top row first (as PNG keeps it).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace content {

class Image {
public:
    Image() = default;
    Image(int width, int height, const engine::Color& fill = engine::Color::White());

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsEmpty() const { return _width == 0 || _height == 0; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

    // Coordinates are clamped to the image.
    engine::Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const engine::Color& color);

    // Texture lookup at the texel containing uv; u and v wrap, v = 0 is the
    // bottom row. Nearest texel, so a lookup returns exactly a painted colour.
    // An empty image reads as white.
    engine::Color SampleNearest(const engine::Vec2& uv) const;

    // Sets every texel to painter(uv of the texel's centre).
    void Paint(const std::function<engine::Color(const engine::Vec2&)>& painter);

    // Channels quantised to 8 bits, as a texel would hold them.
    static engine::Color Quantised(const engine::Color& color);

private:
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace content
