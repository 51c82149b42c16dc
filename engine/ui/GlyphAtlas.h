#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// Pages of glyph bitmaps for one font: white pixels whose alpha is the
// glyph's coverage, packed in shelves. A page's texture never moves while
// it exists, so quads that point at it stay valid until the frame ends.
// The atlas grows as text needs it: the first page is kPageSize wide and
// kFirstPageHeight tall, each next one twice as tall, up to square.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kFirstPageHeight = 128;
    // Past this many full pages' worth of texels the atlas starts afresh at
    // the next frame, so text drawn at ever-changing sizes cannot grow
    // memory without bound.
    static constexpr int kMaxPages = 4;

    struct Cell {
        int page = -1;
        int x = 0, y = 0;  // bottom-left texel of the cell
    };

    // Room for a width x height bitmap; page -1 when it can never fit.
    Cell Allocate(int width, int height);
    // Writes a coverage bitmap (rows top first) into a cell.
    void Write(const Cell& cell, int width, int height, const std::vector<std::uint8_t>& coverage);
    const Texture* PageTexture(int page) const;
    int PageCount() const { return static_cast<int>(_pages.size()); }
    bool Overfull() const { return _texels > static_cast<long long>(kMaxPages) * kPageSize * kPageSize; }
    // Texels of every page together.
    long long Texels() const { return _texels; }
    void Clear();

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        std::unique_ptr<Texture> texture;
        std::vector<Shelf> shelves;
        int nextY = 0;
        int height = 0;
    };
    void AddPage();

    std::vector<Page> _pages;
    long long _texels = 0;
};

}  // namespace engine
