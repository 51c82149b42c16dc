/*
 * Loads fonts through stb_truetype, maps characters to glyph ids, measures them, and rasterises
 * glyphs into an atlas on first use. GlyphFor yields an id that may point into a fallback font;
 * Advance and Glyph decode it and pass the call on to that font. Rasterised glyphs are cached by
 * id, size and outline, and live as long as the atlas contents do. BeginDraw must therefore come
 * before a draw's Glyph calls, since it is the one place where atlas and cache are emptied.
 */
#include "engine/ui/Font.h"

// The glyph reader is built here, from the distribution's header, so that the
// sanitizer and fuzz builds see inside it.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wcast-qual"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/FontTableCheck.h"

namespace engine {

struct Font::Face {
    std::vector<std::uint8_t> bytes;  // stbtt keeps pointers into these
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    int missingAdvance = 0;  // font units
    int glyphCount = 0;
};

Font::Font() : _face(std::make_unique<Face>()) {}
// Defined here because unique_ptr can delete Face only where the type is complete.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, const std::string& name) {
    // The constructor is private, so make_shared cannot be used.
    std::shared_ptr<Font> font(new Font());
    Face& f = *font->_face;
    // The bytes must be in their final place before stbtt_InitFont stores their address, and must
    // not change afterwards.
    f.bytes = std::move(bytes);
    // The glyph reader trusts the file's offsets: they are checked against the bytes first.
    const FontTableCheck::Result check = FontTableCheck::Check(f.bytes);
    if (!check.usable) {
        Log::Error("Font: \"{0}\" is not a TrueType or OpenType font that can be used: {1}", name, check.error);
        return nullptr;
    }
    if (!stbtt_InitFont(&f.info, f.bytes.data(), 0)) {
        Log::Error("Font: \"{0}\" is not a TrueType or OpenType font", name);
        return nullptr;
    }
    // A kerning table that does not hold together is left unread.
    if (!check.kernUsable) f.info.kern = 0;
    if (!check.gposUsable) f.info.gpos = 0;
    f.glyphCount = check.numGlyphs;
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    if (f.ascent - f.descent <= 0) {
        Log::Error("Font: \"{0}\" has no usable line metrics", name);
        return nullptr;
    }
    // Six tenths of the line's height: an ascent of 1900 and a descent of -500 give 1440 font
    // units.
    f.missingAdvance = (f.ascent - f.descent) * 6 / 10;
    return font;
}

void Font::RegisterLoader() {
    // The static's initialiser runs once, so Load can call this every time without registering the
    // loader again.
    static const bool registered = [] {
        Resources::RegisterLoader<Font>({".ttf", ".otf"}, [](const Resources::Source& s) -> std::shared_ptr<Font> {
            std::ifstream in(s.file, std::ios::binary);
            if (!in) {
                Log::Error("Font: cannot read \"{0}\"", s.displayName);
                return nullptr;
            }
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            return FromBytes(std::move(bytes), s.displayName);
        });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<Font> Font::Load(std::string_view resourcePath) {
    RegisterLoader();
    return Resources::Load<Font>(resourcePath);
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> cached;
    static bool failed = false;
    if (cached || failed) return cached;
    cached = Load(kDefaultPath);
    if (!cached) {
        // Tried once: a label per frame must not flood the log.
        Log::Error("Font: the default font \"{0}\" is missing; labels without a font are not drawn", kDefaultPath);
        failed = true;
    }
    return cached;
}

int Font::OwnGlyphFor(char32_t codepoint) const {
    // stbtt answers 0 for a character the font does not map, so 0 counts as missing below.
    const int g = stbtt_FindGlyphIndex(&_face->info, static_cast<int>(codepoint));
    // A character map may name glyphs the font does not have.
    return g > 0 && g < _face->glyphCount && g < kFallbackBase ? g : kMissingGlyph;
}

int Font::GlyphFor(char32_t codepoint) const {
    const int own = OwnGlyphFor(codepoint);
    if (own != kMissingGlyph) return own;
    const auto& fallbacks = Fallbacks();
    for (size_t k = 0; k < fallbacks.size(); ++k)
        if (const int g = fallbacks[k]->OwnGlyphFor(codepoint); g != kMissingGlyph)
            return static_cast<int>(k + 1) * kFallbackBase + g;
    return kMissingGlyph;
}

const std::vector<std::shared_ptr<Font>>& Font::Fallbacks() const {
    if (_fallbacksLoaded) return _fallbacks;
    // Set before the loading, so a fallback that fails to load is not tried again for this font.
    _fallbacksLoaded = true;
    for (const char* path : kFallbackPaths) {
        // Asked for once per font; a missing fallback is logged by Resources and skipped.
        if (!Resources::FindFile(path, {".ttf", ".otf"})) continue;
        auto font = Load(path);
        // A font that is its own fallback would hold a shared_ptr to itself and never be freed,
        // and BeginDraw would call itself without end.
        if (font && font.get() != this) _fallbacks.push_back(std::move(font));
    }
    return _fallbacks;
}

Font* Font::FallbackOf(int glyph, int& own) const {
    // Ids below kFallbackBase, the missing glyph's -1 among them, are this font's own and pass
    // unchanged. For 1048613 the division gives index 0 and the remainder glyph 37.
    own = glyph;
    if (glyph < kFallbackBase) return nullptr;
    const size_t k = static_cast<size_t>(glyph / kFallbackBase - 1);
    own = glyph % kFallbackBase;
    return k < _fallbacks.size() ? _fallbacks[k].get() : nullptr;
}

FontMetrics Font::Metrics(int pixelSize) const {
    // The pixel size is that of the em, not of the line: with 2048 units per em and size 32, s is
    // 1/64, and an advance of 1024 units is 16 pixels.
    const float s = stbtt_ScaleForMappingEmToPixels(&_face->info, static_cast<float>(pixelSize));
    return {_face->ascent * s, _face->descent * s, _face->lineGap * s};
}

float Font::Advance(int glyph, int pixelSize) const {
    int own = glyph;
    if (const Font* fallback = FallbackOf(glyph, own)) return fallback->Advance(own, pixelSize);
    const float s = stbtt_ScaleForMappingEmToPixels(&_face->info, static_cast<float>(pixelSize));
    // The missing glyph and ids out of range get the width reserved for the hollow box.
    if (glyph < 0 || glyph >= _face->glyphCount || glyph >= kFallbackBase) return _face->missingAdvance * s;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_face->info, glyph, &advance, &bearing);
    return advance * s;
}

float Font::Kerning(int left, int right, int pixelSize) const {
    // No kerning between two fonts, nor inside a fallback's run.
    if (left >= kFallbackBase || right >= kFallbackBase) return 0.0f;
    // Keeps the missing glyph and ids outside the font's tables away from stbtt.
    if (left <= 0 || right <= 0 || left >= _face->glyphCount || right >= _face->glyphCount) return 0.0f;
    const float s = stbtt_ScaleForMappingEmToPixels(&_face->info, static_cast<float>(pixelSize));
    return stbtt_GetGlyphKernAdvance(&_face->info, left, right) * s;
}

void Font::BeginDraw(std::uint64_t drawSerial) {
    if (drawSerial == _lastSerial) return;
    for (const auto& fallback : _fallbacks) fallback->BeginDraw(drawSerial);
    _lastSerial = drawSerial;
    // The clear waits for a draw other than the one that overfilled the atlas, so places handed
    // out during that draw stay valid. Atlas and cache are emptied together, because a cached
    // glyph names texels in the atlas.
    if (_atlas.Overfull() && drawSerial != _overfullSerial) {
        _atlas.Clear();
        _glyphs.clear();
    }
}

const AtlasGlyph& Font::Glyph(int glyph, int pixelSize, int outline) {
    int own = glyph;
    if (Font* fallback = FallbackOf(glyph, own)) {
        // A fallback first loaded during this draw has not had its serial yet; for one that has,
        // the call returns at once.
        fallback->BeginDraw(_lastSerial);
        return fallback->Glyph(own, pixelSize, outline);
    }
    // An id that names no loaded fallback is drawn as the hollow box.
    if (glyph >= kFallbackBase) glyph = kMissingGlyph;
    pixelSize = std::clamp(pixelSize, 1, 4096);
    outline = std::clamp(outline, 0, 255);
    // The glyph takes the upper 32 bits, the size the bits from 8 up and the outline the lowest 8.
    // Glyph 5 at size 32 with outline 2 has the lower half 32 * 256 + 2 = 8194. The clamps above
    // keep the fields from overlapping.
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(glyph)) << 32) |
                              (static_cast<std::uint64_t>(pixelSize) << 8) | static_cast<std::uint64_t>(outline);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;
    const bool wasOverfull = _atlas.Overfull();
    AtlasGlyph g = Rasterise(glyph, pixelSize, outline);
    // Notes only the draw in which the atlas became overfull, not later ones that find it so.
    if (!wasOverfull && _atlas.Overfull()) _overfullSerial = _lastSerial;
    // Later insertions leave this reference valid, as unordered_map does not move its elements;
    // the clear in BeginDraw ends it.
    return _glyphs.emplace(key, g).first->second;
}

namespace {

// Grows a coverage bitmap by `r` pixels on every side: each pixel takes the
// strongest coverage within a disc of radius r, faded over its last pixel.
std::vector<std::uint8_t> Dilate(const std::vector<std::uint8_t>& src, int w, int h, int r, int& outW, int& outH) {
    outW = w + 2 * r;
    outH = h + 2 * r;
    std::vector<std::uint8_t> out(static_cast<size_t>(outW) * outH, 0);
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // With r = 2, a tap up to 1.5 pixels away counts in full, one at 2 counts half, and
            // one at 2.5 or more is dropped.
            const float weight = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
            if (weight > 0) taps.push_back({dx, dy, weight});
        }
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            float best = 0;
            for (const Tap& t : taps) {
                // The output is r pixels larger on each side, so output pixel (r, r) lies over
                // source pixel (0, 0).
                const int sx = x - r + t.dx, sy = y - r + t.dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                best = std::max(best, src[static_cast<size_t>(sy) * w + sx] * t.weight);
                // Nothing can exceed full coverage, so the remaining taps are skipped.
                if (best >= 255) break;
            }
            out[static_cast<size_t>(y) * outW + x] = static_cast<std::uint8_t>(std::lround(best));
        }
    return out;
}

}  // namespace

AtlasGlyph Font::Rasterise(int glyph, int pixelSize, int outline) {
    const float s = stbtt_ScaleForMappingEmToPixels(&_face->info, static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // y grows downwards from the baseline here
    std::vector<std::uint8_t> coverage;
    if (glyph < 0 || glyph >= _face->glyphCount) glyph = kMissingGlyph;
    if (glyph == kMissingGlyph) {
        // A hollow box about the height of a capital letter.
        const int width = std::max(3, static_cast<int>(std::lround(_face->missingAdvance * s * 0.8f)));
        const int height = std::max(4, static_cast<int>(std::lround(_face->ascent * s * 0.75f)));
        const int stroke = std::max(1, pixelSize / 14);
        x0 = std::max(0, static_cast<int>(std::lround(_face->missingAdvance * s * 0.1f)));
        x1 = x0 + width;
        y0 = -height;
        y1 = 0;
        coverage.assign(static_cast<size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x < stroke || y < stroke || x >= width - stroke || y >= height - stroke)
                    coverage[static_cast<size_t>(y) * width + x] = 255;
    } else {
        stbtt_GetGlyphBitmapBox(&_face->info, glyph, s, s, &x0, &y0, &x1, &y1);
        // A glyph box is the font's word: one far larger than the size asked for is not drawn.
        const long long limit = 8LL * pixelSize + 64;
        // At size 32 the limit is 320 pixels. A larger box is set to zero and leaves through the
        // empty case below; the subtraction is done in long long so that extreme corners cannot
        // overflow.
        if (static_cast<long long>(x1) - x0 > limit || static_cast<long long>(y1) - y0 > limit) x1 = x0 = y1 = y0 = 0;
        if (x1 > x0 && y1 > y0) {
            coverage.assign(static_cast<size_t>(x1 - x0) * (y1 - y0), 0);
            // The stride equals the width, so rows are packed without gaps, as Dilate expects.
            stbtt_MakeGlyphBitmap(&_face->info, coverage.data(), x1 - x0, y1 - y0, x1 - x0, s, s, glyph);
        }
    }
    AtlasGlyph g;
    int w = x1 - x0, h = y1 - y0;
    // A glyph without pixels, such as a space, returns with a null page, and Glyph caches that
    // result too.
    if (w <= 0 || h <= 0) return g;
    if (outline > 0) {
        int ow = 0, oh = 0;
        coverage = Dilate(coverage, w, h, outline, ow, oh);
        w = ow;
        h = oh;
    }
    const GlyphAtlas::Cell cell = _atlas.Allocate(w, h);
    if (cell.page < 0) return g;  // larger than a page: not drawn
    _atlas.Write(cell, w, h, coverage);
    g.page = _atlas.PageTexture(cell.page);
    g.x = cell.x;
    g.y = cell.y;
    g.width = w;
    g.height = h;
    // The outline grew the bitmap on all sides, so its corner moves out by the same amount and the
    // letter stays in place.
    g.left = x0 - outline;
    // The sign flips because y1 grows downwards: a descender reaching y1 = 5 with outline 2 gives
    // a bottom of -7.
    g.bottom = -y1 - outline;
    return g;
}

}  // namespace engine
