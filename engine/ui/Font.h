#pragma once
// A TrueType (or OpenType) font loaded by resource path ("Fonts/DejaVuSans"
// names assets/Fonts/DejaVuSans.ttf), with its glyphs rasterised on demand at
// the exact pixel size they are drawn at, so text is crisp at any scale.
// Glyph ids are the font's own, or name a glyph of a fallback font (Hangul
// and the like, kFallbackPaths) for a character this font lacks; only a
// character no font has is kMissingGlyph, drawn as a hollow box.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/ui/AtlasGlyph.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

class Font : public Asset {
public:
    static constexpr const char* kAssetTypeName = "Font";
    static constexpr int kMissingGlyph = -1;
    static constexpr const char* kDefaultPath = "Fonts/DejaVuSans-Bold";
    // Asked in order, glyph by glyph, for what a font lacks.
    static constexpr const char* kFallbackPaths[] = {"Fonts/NanumSquareRoundR"};

    ~Font() override;

    // Null, logged with `name`, when the bytes are not a font.
    static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, const std::string& name);
    // Through Resources (cached, shared); null, logged, when missing or corrupt.
    static std::shared_ptr<Font> Load(std::string_view resourcePath);
    // The font of labels that name none; null only when even it is missing.
    static std::shared_ptr<Font> Default();
    // Lets Resources (and authored "font" fields) load .ttf and .otf files.
    static void RegisterLoader();

    int GlyphFor(char32_t codepoint) const;
    // The font's own glyph only, no fallback.
    int OwnGlyphFor(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const { return GlyphFor(codepoint) != kMissingGlyph; }
    FontMetrics Metrics(int pixelSize) const;
    float Advance(int glyph, int pixelSize) const;
    float Kerning(int left, int right, int pixelSize) const;

    // The glyph rasterised at `pixelSize`, grown by `outline` pixels on every
    // side when outline > 0 (the outline pass of a label).
    const AtlasGlyph& Glyph(int glyph, int pixelSize, int outline = 0);
    // Called once per draw with the draw's serial; lets an overfull atlas start afresh.
    void BeginDraw(std::uint64_t drawSerial);
    const GlyphAtlas& Atlas() const { return _atlas; }

private:
    struct Face;
    Font();
    AtlasGlyph Rasterise(int glyph, int pixelSize, int outline);
    // Glyph ids from kFallbackBase up: fallback (id / kFallbackBase - 1), its glyph id % kFallbackBase.
    static constexpr int kFallbackBase = 1 << 20;
    Font* FallbackOf(int glyph, int& own) const;
    const std::vector<std::shared_ptr<Font>>& Fallbacks() const;

    mutable std::vector<std::shared_ptr<Font>> _fallbacks;
    mutable bool _fallbacksLoaded = false;

    std::unique_ptr<Face> _face;
    GlyphAtlas _atlas;
    std::unordered_map<std::uint64_t, AtlasGlyph> _glyphs;
    std::uint64_t _overfullSerial = 0;
    std::uint64_t _lastSerial = 0;
};

}  // namespace engine
