// The glyph atlas takes memory as text needs it: a little text, a small page.
#include "engine/ui/GlyphAtlas.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr long long kFullPage = static_cast<long long>(GlyphAtlas::kPageSize) * GlyphAtlas::kPageSize;

TEST(GlyphAtlas, GrowsAsGlyphsNeedRoomAndNeverMovesAPage) {
    GlyphAtlas atlas;
    EXPECT_EQ(atlas.Texels(), 0) << "nothing before the first glyph";
    const GlyphAtlas::Cell first = atlas.Allocate(20, 30);
    ASSERT_EQ(first.page, 0);
    EXPECT_LE(atlas.Texels(), kFullPage / 4) << "a few letters take a small page";
    const Texture* page0 = atlas.PageTexture(0);

    // A glyph taller than the first page goes to a page tall enough for it.
    const GlyphAtlas::Cell tall = atlas.Allocate(40, 600);
    ASSERT_GE(tall.page, 1);
    const Texture* tallPage = atlas.PageTexture(tall.page);
    ASSERT_NE(tallPage, nullptr);
    EXPECT_GE(tallPage->Height(), 601);
    EXPECT_EQ(atlas.PageTexture(0), page0) << "earlier pages stay where they are";

    // Filled with glyphs, it grows page by page until past four full pages.
    int cells = 0;
    while (!atlas.Overfull() && cells < 100000) {
        const GlyphAtlas::Cell c = atlas.Allocate(60, 60);
        ASSERT_GE(c.page, 0);
        ++cells;
    }
    EXPECT_TRUE(atlas.Overfull());
    EXPECT_LE(atlas.Texels(), 5 * kFullPage);
    EXPECT_EQ(atlas.Allocate(0, 10).page, -1);
    EXPECT_EQ(atlas.Allocate(GlyphAtlas::kPageSize, 10).page, -1) << "wider than any page";
}

}  // namespace
}  // namespace engine
