/*
 * Builds colour lists in which a repeated colour stands for a patch of that size, and checks the
 * palette that KMeans picks from them. The palette must be ordered by weight, hold colours that
 * occur in the input and come out the same on a second call. NearestIndex is checked against a
 * fixed palette and an empty one.
 */
#include "apps/content-builder/ColorQuantiser.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace content {
namespace {

using engine::Color;

std::vector<Color> Repeat(const Color& c, int n) { return std::vector<Color>(static_cast<std::size_t>(n), c); }

std::vector<Color> Join(std::initializer_list<std::vector<Color>> parts) {
    std::vector<Color> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

bool Holds(const std::vector<Color>& palette, const Color& c) {
    // Compares exactly, so a blended average that is close to an input colour does not count as
    // held.
    return std::find(palette.begin(), palette.end(), c) != palette.end();
}

const Color kRed{0.9f, 0.1f, 0.1f}, kDeepRed{0.8f, 0.05f, 0.1f}, kGreen{0.1f, 0.8f, 0.2f}, kBlue{0.1f, 0.2f, 0.9f},
    kStray{0.95f, 0.95f, 0.0f};

TEST(ColorQuantiser, FewColoursComeBackAsTheyAre) {
    const std::vector<Color> palette = ColorQuantiser::KMeans(Join({Repeat(kGreen, 3), Repeat(kRed, 5)}), 6);
    // Six entries are asked for but two colours exist, so two come back. Red leads with 5 against
    // 3, although green was first in the input.
    EXPECT_EQ(palette, (std::vector<Color>{kRed, kGreen}));  // heaviest first
}

TEST(ColorQuantiser, BigPatchesWinOverAStrayTexel) {
    const std::vector<Color> colours = Join({Repeat(kRed, 50), Repeat(kDeepRed, 30), Repeat(kBlue, 60), {kStray}});
    const std::vector<Color> palette = ColorQuantiser::KMeans(colours, 2);
    ASSERT_EQ(palette.size(), 2u);
    // The merged group is shown by its larger member, 50 against 30, and not by an average of both
    // reds.
    EXPECT_EQ(palette[0], kRed);  // the reds merge: 80 against 60
    EXPECT_EQ(palette[1], kBlue);
}

TEST(ColorQuantiser, EntriesAreColoursThatOccurAndTheCountIsKept) {
    std::vector<Color> gradient;
    // Red rises at each step, so all 200 colours differ and there are more than enough for the
    // largest count.
    for (int i = 0; i < 200; ++i) gradient.push_back({i / 199.0f, 1.0f - i / 199.0f, (i % 7) / 6.0f});
    for (const int k : {1, 4, 5, 7}) {
        const std::vector<Color> palette = ColorQuantiser::KMeans(gradient, k);
        EXPECT_EQ(palette.size(), static_cast<std::size_t>(k));
        for (const Color& c : palette) EXPECT_TRUE(Holds(gradient, c));
        EXPECT_EQ(palette, ColorQuantiser::KMeans(gradient, k)) << "deterministic";
    }
}

TEST(ColorQuantiser, NothingInNothingOut) {
    EXPECT_TRUE(ColorQuantiser::KMeans({}, 5).empty());
    EXPECT_TRUE(ColorQuantiser::KMeans(Repeat(kRed, 3), 0).empty());
}

TEST(ColorQuantiser, NearestIgnoresAlpha) {
    const std::vector<Color> palette = {kRed, kGreen, kBlue};
    EXPECT_EQ(ColorQuantiser::NearestIndex(palette, {0.2f, 0.7f, 0.3f, 0.0f}), 1u);
    // An empty palette also yields 0, so a caller must check for that before using the result as
    // an index.
    EXPECT_EQ(ColorQuantiser::NearestIndex({}, kRed), 0u);
}

}  // namespace
}  // namespace content
