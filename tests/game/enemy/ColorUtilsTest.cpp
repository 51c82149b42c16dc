/*
 * Pins how two colours are judged the same and what recolouring an object does to its material.
 * The comparison rows probe a tolerance of about a tenth per channel, in both argument orders. The
 * recolouring tests build bare objects in a local engine and read the result back through the
 * renderer's active material, first with a material shared by two objects and then with no
 * renderer at all.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Utils.h"

using engine::Color;

TEST(ColorUtilsTest, SameColorBoundariesInSinglePrecision) {
    struct Row {
        Color other;
        bool same;
        const char* why;
    } rows[] = {
        {{0.59f, 0.2f, 0.2f}, true, "0.09 apart"},
        {{0.61f, 0.2f, 0.2f}, false, "0.11 apart"},
        {{0.4f, 0.2f, 0.2f}, true, "exactly a tenth below: rounds inside"},
        {{0.6f, 0.2f, 0.2f}, false, "exactly a tenth above: rounds outside"},
        {{0.5f, 0.2f, 0.2f, 0.0f}, true, "alpha is ignored"},
        {{0.55f, 0.25f, 0.15f}, true, "0.05 in every channel"},
        {{0.5f, 0.4f, 0.2f}, false, "0.2 in one channel"},
    };
    // 0.5 is exact in a float while 0.4 and 0.6 are not: 0.5f - 0.4f comes out just below 0.1f,
    // and 0.6f - 0.5f just above it. Doing the comparison in double, or moving this base, can flip
    // those two rows.
    const Color base{0.5f, 0.2f, 0.2f};
    for (const Row& r : rows) {
        EXPECT_EQ(Core::Utils::IsSameColor(base, r.other), r.same) << r.why;
        EXPECT_EQ(Core::Utils::IsSameColor(r.other, base), r.same) << r.why << " (symmetric)";
    }
}

TEST(ColorUtilsTest, RecolouringOneObjectLeavesAnotherSharingTheMaterial) {
    engine::Engine engine;
    auto shared = std::make_shared<engine::Material>();
    shared->color = Color(0, 0, 1);
    auto& a = engine.CreateObject("a").AddComponent<engine::MeshRenderer>();
    auto& b = engine.CreateObject("b").AddComponent<engine::MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);

    // The new colour has to land on a material of a's own. Writing through the shared pointer
    // would turn b red as well, which the last two checks would catch.
    Core::Utils::ChangeObjectColor(a.Owner(), Color(1, 0, 0));
    EXPECT_EQ(a.ActiveMaterial()->color, Color(1, 0, 0));
    EXPECT_EQ(b.ActiveMaterial()->color, Color(0, 0, 1));
    EXPECT_EQ(shared->color, Color(0, 0, 1));
}

TEST(ColorUtilsTest, ChangeObjectColorAddsARendererWhenMissing) {
    engine::Engine engine;
    engine::SceneObject& o = engine.CreateObject("bare");
    Core::Utils::ChangeObjectColor(o, Color(0, 1, 0));
    ASSERT_NE(o.GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(o.GetComponent<engine::MeshRenderer>()->ActiveMaterial()->color, Color(0, 1, 0));
}
