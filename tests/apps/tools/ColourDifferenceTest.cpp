// How different two colours look: CIEDE2000 against published reference
// pairs, and the check the content builder refuses a target by.
#include "apps/content-builder/ColourDifference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using content::ColourDifference;
using content::Lab;

// Tests the colour difference from the formula upwards: first on Lab pairs with known answers,
// then through the conversion from sRGB, and last in the check that accepts or refuses a whole
// palette. The pairs and palettes are tables walked by a loop, with SCOPED_TRACE naming the row
// that failed.
struct Pair {
    Lab x, y;
    double expected;
};

// Reference pairs published with the formula (blue region, greys, and the
// large differences the rotation and hue terms shape most).
const Pair kReference[] = {
    {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
    {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
    {{50, 0, 0}, {50, -1, 2}, 2.3669},
    {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
    {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
    {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
    {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
};

// The expected values have four decimals, hence the tolerance of 1e-4. Swapping the arguments
// catches a hue or chroma difference whose sign leaks into the result.
TEST(ColourDifferenceTest, MatchesTheReferencePairsBothWaysRound) {
    for (const Pair& p : kReference) {
        SCOPED_TRACE(p.expected);
        EXPECT_NEAR(ColourDifference::Ciede2000(p.x, p.y), p.expected, 1e-4);
        EXPECT_NEAR(ColourDifference::Ciede2000(p.y, p.x), p.expected, 1e-4);
    }
}

// Black and white have no chroma, so only lightness counts between them. Their mean L is 50, where
// the formula's lightness weight is exactly 1, so the difference is the full 100.
TEST(ColourDifferenceTest, SrgbWhiteAndBlackSitAtTheEndsOfLightness) {
    const Lab white = ColourDifference::ToLab({1, 1, 1});
    EXPECT_NEAR(white.L, 100, 0.01);
    EXPECT_NEAR(white.a, 0, 0.01);
    EXPECT_NEAR(white.b, 0, 0.01);
    EXPECT_NEAR(ColourDifference::ToLab({0, 0, 0}).L, 0, 0.01);
    EXPECT_NEAR(ColourDifference::Ciede2000(engine::Color{1, 1, 1}, engine::Color{0, 0, 0}), 100, 0.01);
}

struct Palette {
    const char* what;
    std::vector<engine::Color> colours;
    // The verdict expected from ClearlyApart: true when no two of the colours look too much alike.
    bool apart;
};

// A single colour has no pair to compare, so it must pass.
TEST(ColourDifferenceTest, ATargetWithTwoLookalikeColoursIsRefusedNamingThem) {
    const Palette cases[] = {
        {"cream beside white", {{1, 0.25f, 0.25f}, {1, 1, 1}, {1, 1, 0.75f}}, false},
        {"blue beside light blue", {{0.25f, 0.5f, 1}, {0.5f, 0.75f, 1}}, false},
        {"orange beside tan", {{1, 0.5f, 0}, {0.75f, 0.5f, 0.25f}}, false},
        {"red, green and blue", {{1, 0.25f, 0.25f}, {0.25f, 0.75f, 0.25f}, {0.25f, 0.5f, 1}}, true},
        {"white, cream and aqua as the stages use them", {{1, 1, 1}, {1, 1, 0.5f}, {0.5f, 1, 1}}, true},
        {"one colour", {{0.5f, 0.5f, 0.5f}}, true},
    };
    for (const Palette& p : cases) {
        SCOPED_TRACE(p.what);
        // Fresh for each palette, so a message left by an earlier refusal cannot satisfy the
        // checks below.
        std::string why;
        EXPECT_EQ(ColourDifference::ClearlyApart(p.colours, why), p.apart) << why;
        if (!p.apart) {
            EXPECT_NE(why.find("CIEDE2000"), std::string::npos) << why;
            EXPECT_NE(why.find("less than 20"), std::string::npos) << why;
        }
    }
    // The cream palette again, now for which pair is named: white and cream, not the red listed
    // first. The components are expected in short form, 1 and 0.75, without trailing zeros.
    std::string why;
    ASSERT_FALSE(ColourDifference::ClearlyApart({{1, 0.25f, 0.25f}, {1, 1, 1}, {1, 1, 0.75f}}, why));
    EXPECT_NE(why.find("(1, 1, 1)"), std::string::npos) << why;
    EXPECT_NE(why.find("(1, 1, 0.75)"), std::string::npos) << why;
}

}  // namespace
