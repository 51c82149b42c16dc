// The floating-point text fallbacks of the browser build read and write as
// the standard library's calls do on the desktop.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Portability.h"

namespace {

const char* const kTexts[] = {
    "0", "1", "-1", "0.1", "-0.5", ".5", "5.", "1e3", "1E-3", "2.5e+2", "123456789012345678901234567890",
    "3.4028235e38", "1e39", "1e400", "-1e400", "1e-50", "1e-400", "inf", "-infinity", "nan",
    "12abc", "1e", "1e+", "0x1p3", "-0x10", "+1", " 1", "-", "", "abc", "- 1", "--1", "1.5.5",
};

// Reads one text with both calls and compares error code, stop position and value, so where a
// partial read such as "12abc" ends matters as much as its number.
template <class T>
void ExpectSameRead(const std::string& text) {
    // Both start at -7 because the standard call leaves the value alone on failure; a fallback
    // that wrote something on "abc" or "1e400" would then differ.
    T expected = T(-7), actual = T(-7);
    const char* first = text.data();
    const char* last = first + text.size();
    const auto want = std::from_chars(first, last, expected);
    const auto got = engine::portable::FromChars(first, last, actual);
    EXPECT_EQ(static_cast<int>(got.ec), static_cast<int>(want.ec)) << '"' << text << '"';
    EXPECT_EQ(got.ptr - first, want.ptr - first) << '"' << text << '"';
    // NaN is unequal even to itself, so EXPECT_EQ would fail although both calls agree.
    if (std::isnan(expected)) EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
    else EXPECT_EQ(actual, expected) << '"' << text << '"';
}

TEST(PortabilityTest, ReadsNumbersAsTheStandardCallDoes) {
    for (const char* text : kTexts) {
        ExpectSameRead<double>(text);
        ExpectSameRead<float>(text);
    }
}

TEST(PortabilityTest, WritesTheShortestTextThatReadsBackAsTheSameFloat) {
    const float values[] = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, 100000.0f, 1e-4f, 1e20f, 16777216.0f,
                            3.4028235e38f, 1.4e-45f, -2.5f, 0.3f + 0.6f};
    for (float v : values) {
        char mine[32], standard[32];
        const auto got = engine::portable::ToChars(mine, mine + sizeof mine, v);
        const auto want = std::to_chars(standard, standard + sizeof standard, v);
        ASSERT_EQ(got.ec, std::errc()) << v;
        float back = 0;
        ASSERT_EQ(std::from_chars(mine, got.ptr, back).ec, std::errc()) << std::string(mine, got.ptr);
        // Compares bytes, since -0.0f == 0.0f would let a lost sign pass.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << std::string(mine, got.ptr);
        // As short as the standard's in significant digits (their layouts
        // may differ: "1e-04" against "0.0001").
        auto digits = [](const char* b, const char* e) {
            // Drops the exponent, the point and the zeros at both ends: "1e-04" and "0.0001" both
            // leave "1", a count of one.
            std::string s(b, e);
            s = s.substr(0, s.find_first_of("eE"));
            std::string d;
            for (char c : s)
                if (c >= '0' && c <= '9') d += c;
            const size_t nz = d.find_first_not_of('0');
            // Zero has no non-zero digit, so it is counted as the single digit "0".
            d = nz == std::string::npos ? "0" : d.substr(nz);
            while (d.size() > 1 && d.back() == '0') d.pop_back();
            return d.size();
        };
        EXPECT_LE(digits(mine, got.ptr), digits(standard, want.ptr)) << std::string(mine, got.ptr);
    }
    char tiny[2];
    // No decimal form of 0.125 fits in two characters, so the call must report the lack of room.
    EXPECT_EQ(engine::portable::ToChars(tiny, tiny + sizeof tiny, 0.125f).ec, std::errc::value_too_large);
}

}  // namespace
