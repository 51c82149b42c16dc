/*
 * Checks the table that links layer numbers to names, and the masks built from it. Lookups that
 * fail return -1 or an empty name, while definitions that conflict return false and log an error.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"

using namespace engine;

namespace {

TEST(LayersTest, BuiltInLayers) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
    // 40 lies beyond the last valid index, 31, and must give an empty name instead of reading past
    // the table.
    EXPECT_EQ(Layers::LayerToName(40), "");
    EXPECT_EQ(Layers::kDefaultRaycastLayers & Layers::MaskOf(2), 0u);
    EXPECT_NE(Layers::kDefaultRaycastLayers & Layers::MaskOf(0), 0u);
}

TEST(LayersTest, ProjectLayersByName) {
    EXPECT_TRUE(Layers::Define(10, "Enemy"));
    EXPECT_TRUE(Layers::Define(10, "Enemy"));  // again, the same: fine
    // Register chooses the index itself, so the test checks only its lower bound and that a second
    // call returns the same one.
    const int model = Layers::Register("OriginalModel");
    EXPECT_GE(model, Layers::kFirstProjectLayer);
    EXPECT_EQ(Layers::Register("OriginalModel"), model);
    EXPECT_EQ(Layers::NameToLayer("Enemy"), 10);
    EXPECT_EQ(Layers::GetMask({"Enemy", "OriginalModel"}), Layers::MaskOf(10) | Layers::MaskOf(model));
}

struct BadDefinition {
    const char* why;
    int layer;
    const char* name;
};

class LayersRefuse : public ::testing::TestWithParam<BadDefinition> {};

TEST_P(LayersRefuse, WithALoggedError) {
    // Gives the two "Taken" cases something to clash with. It runs before the capture starts, so
    // the single entry counted comes from the refused call.
    ASSERT_TRUE(Layers::Define(20, "Taken"));
    LogCapture log;
    EXPECT_FALSE(Layers::Define(GetParam().layer, GetParam().name));
    EXPECT_EQ(log.Entries().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayersRefuse,
                         ::testing::Values(BadDefinition{"index out of range", 32, "Far"},
                                           BadDefinition{"negative index", -1, "Below"},
                                           BadDefinition{"empty name", 21, ""},
                                           BadDefinition{"name used by another layer", 21, "Taken"},
                                           BadDefinition{"layer already named", 20, "Other"},
                                           BadDefinition{"built-in layer", 2, "Renamed"}));

TEST(LayersTest, UnknownNameInAMaskAddsNothing) {
    LogCapture log;
    // The failed lookup's -1 must not become a bit; the mask holds Default alone.
    EXPECT_EQ(Layers::GetMask({"Default", "Nowhere"}), Layers::MaskOf(0));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere"));
}

}  // namespace
