/*
 * Packs glyph bitmaps into shelves on texture pages. Allocate finds a cell, adding pages as
 * needed, and Write then fills it with white texels of varying alpha. Only the last page takes new
 * glyphs. Clear drops the pages, so cells handed out before it must not be used again.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kGap = 1;  // keeps bilinear samples of neighbours apart
}

void GlyphAtlas::AddPage() {
    Page page;
    // Heights run 128, 256, 512, 1024 and then stay at 1024.
    page.height = _pages.empty() ? kFirstPageHeight : std::min(kPageSize, _pages.back().height * 2);
    _texels += static_cast<long long>(kPageSize) * page.height;
    page.texture = std::make_unique<Texture>(kPageSize, page.height, Color(1, 1, 1, 0));
    page.texture->SetFilter(TextureFilter::Linear);
    page.texture->SetWrap(TextureWrap::Clamp);
    _pages.push_back(std::move(page));
}

GlyphAtlas::Cell GlyphAtlas::Allocate(int width, int height) {
    const int w = width + kGap, h = height + kGap;
    if (width <= 0 || height <= 0 || w > kPageSize || h > kPageSize) return {};
    if (_pages.empty()) AddPage();
    // A glyph taller than the last page waits for a page tall enough.
    for (;;) {
        // Taken afresh on each turn, because AddPage can move the Page objects.
        Page& page = _pages.back();
        const int pageIndex = static_cast<int>(_pages.size()) - 1;
        // A shelf not much taller than the glyph, so short glyphs do not waste tall rows.
        for (Shelf& s : page.shelves) {
            // With h 20, shelves from 20 to 32 tall are accepted.
            if (s.height >= h && s.height <= h + h / 2 + 2 && s.x + w <= kPageSize) {
                Cell c{pageIndex, s.x, s.y};
                s.x += w;
                return c;
            }
        }
        if (page.nextY + h <= page.height) {
            page.shelves.push_back({page.nextY, h, w});
            Cell c{pageIndex, 0, page.nextY};
            page.nextY += h;
            return c;
        }
        AddPage();
    }
}

void GlyphAtlas::Write(const Cell& cell, int width, int height, const std::vector<std::uint8_t>& coverage) {
    if (cell.page < 0 || cell.page >= PageCount()) return;
    Texture& t = *_pages[static_cast<size_t>(cell.page)].texture;
    for (int row = 0; row < height; ++row) {
        const int y = cell.y + (height - 1 - row);  // texture rows are stored bottom first
        for (int col = 0; col < width; ++col) {
            // coverage must hold width * height bytes. Zeros are skipped because a new page is
            // already transparent.
            const std::uint8_t a = coverage[static_cast<size_t>(row) * width + col];
            if (a) t.SetPixel(cell.x + col, y, Color(1, 1, 1, a / 255.0f));
        }
    }
}

const Texture* GlyphAtlas::PageTexture(int page) const {
    if (page < 0 || page >= PageCount()) return nullptr;
    return _pages[static_cast<size_t>(page)].texture.get();
}

void GlyphAtlas::Clear() {
    _pages.clear();
    _texels = 0;
}

}  // namespace engine
