/*
 * Gives image tests a colour comparison that can go straight into EXPECT_TRUE or EXPECT_FALSE.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Color.h"

namespace engine {

// Channels within `tolerance`; the message names both colours.
inline ::testing::AssertionResult ColorNear(const Color& actual, const Color& expected,
                                            float tolerance = 1.5f / 255.0f) {
    // The limit is inclusive and alpha counts too. With the default, an 8-bit channel may be one
    // step off (1/255 against 1.5/255) but not two.
    const bool near = std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
                      std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                         << actual.a << "), expected (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ", " << expected.a << ")";
}

}  // namespace engine
