/*
 * Checks how an image maps uv coordinates to stored pixels: rows are stored from the top while v
 * grows from the bottom, coordinates wrap, and colours are kept as four bytes per pixel.
 */
#include "apps/content-builder/Image.h"

#include <gtest/gtest.h>

namespace content {
namespace {

using engine::Color;

const Color kRed{1, 0, 0}, kBlue{0, 0, 1};

TEST(Image, VZeroIsTheBottomRow) {
    Image image(2, 2, kRed);
    image.SetPixel(0, 1, kBlue);  // bottom left; row 0 is the top
    EXPECT_EQ(image.SampleNearest({0.25f, 0.25f}), kBlue);
    EXPECT_EQ(image.SampleNearest({0.25f, 0.75f}), kRed);
}

TEST(Image, CoordinatesWrap) {
    Image image(4, 1, kRed);
    image.SetPixel(3, 0, kBlue);
    // Both -0.1 and 1.9 wrap to 0.9, and 0.9 x 4 = 3.6 lies in column 3. Exactly 1.0 wraps to
    // column 0.
    EXPECT_EQ(image.SampleNearest({-0.1f, 0.5f}), kBlue);
    EXPECT_EQ(image.SampleNearest({1.9f, 0.5f}), kBlue);
    EXPECT_EQ(image.SampleNearest({1.0f, 0.5f}), kRed);
}

TEST(Image, PaintSeesEachTexelCentreInUv) {
    Image image(4, 4);
    // The centres lie at 0.125, 0.375, 0.625 and 0.875. Pixel (1, 2) is seen at u 0.375 and v 1 -
    // 2.5 / 4 = 0.375.
    image.Paint([](const engine::Vec2& uv) { return uv.x < 0.5f && uv.y < 0.5f ? kBlue : kRed; });
    EXPECT_EQ(image.GetPixel(0, 3), kBlue);
    EXPECT_EQ(image.GetPixel(1, 2), kBlue);
    EXPECT_EQ(image.GetPixel(0, 0), kRed);
    EXPECT_EQ(image.GetPixel(3, 3), kRed);
}

TEST(Image, AnEmptyImageReadsAsWhite) {
    const Image empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.SampleNearest({0.5f, 0.5f}), Color::White());
}

TEST(Image, StoresEightBitsPerChannel) {
    Image image(1, 1);
    image.SetPixel(0, 0, {0.5f, 0.25f, 1.5f, -1.0f});
    EXPECT_EQ(image.GetPixel(0, 0), Image::Quantised({0.5f, 0.25f, 1.0f, 0.0f}));
    // 0.5 x 255 = 127.5 rounds up to 128 and 63.75 to 64; values outside 0 to 1 are clamped.
    EXPECT_EQ(image.Pixels(), (std::vector<std::uint8_t>{128, 64, 255, 0}));
}

}  // namespace
}  // namespace content
