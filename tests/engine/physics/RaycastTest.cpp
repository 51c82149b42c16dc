/*
 * Checks what rays report: the nearest hit or the full ordered list, cut down by length, layer
 * mask and trigger setting, then the triangle, uv and normal on meshes. Most tests share a row of
 * three unit boxes on the x axis, whose near faces lie at 1.5, 4.5 and 7.5 for a ray from the
 * origin. Rays are cast without running a frame first, so changes to layers, scale or trigger
 * state must take effect at once.
 */
#include <memory>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

class RaycastTest : public ::testing::Test, public test::PhysicsFixture {
protected:
    // Unit boxes centred on the x axis at 2, 5 and 8.
    void SpawnRow() {
        SpawnBox("a", {2, 0, 0});
        SpawnBox("b", {5, 0, 0});
        SpawnBox("c", {8, 0, 0});
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        // The query's order is kept, not sorted, because nearest first is part of what the tests
        // compare.
        for (const RaycastHit& h : hits) out.push_back(h.collider->Owner().Name());
        return out;
    }
};

using NameList = std::vector<std::string>;

TEST_F(RaycastTest, NearestHitGivesPointNormalDistanceAndCollider) {
    SpawnRow();
    RaycastHit hit;
    // Cast at y 0.2, off the box's centre line, so the hit point cannot be confused with the
    // centre of the face.
    ASSERT_TRUE(Physics::Raycast({0, 0.2f, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "a");
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-6f);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-6f);
    EXPECT_EQ(hit.normal, (Vec3{-1, 0, 0}));
    // A box has no triangles, which is reported as -1.
    EXPECT_EQ(hit.triangleIndex, -1);
}

TEST_F(RaycastTest, AllHitsComeNearestFirstWhateverTheOrderOfCreation) {
    SpawnBox("far", {8, 0, 0});
    SpawnBox("near", {2, 0, 0});
    SpawnBox("middle", {5, 0, 0});
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), (NameList{"near", "middle", "far"}));
    // The same boxes from the other end must come out reversed, which rules out an order by
    // creation or by position on the axis.
    EXPECT_EQ(Names(Physics::RaycastAll({10, 0, 0}, {-1, 0, 0})), (NameList{"far", "middle", "near"}));
}

struct LengthCase {
    const char* why;
    float maxDistance;
    NameList expected;
};

class RaycastLength : public RaycastTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(RaycastLength, StopsAtItsLength) {
    SpawnRow();
    // The direction has length 2 on purpose: the limit counts world units, not multiples of the
    // direction. Otherwise 1.49 would reach x 2.98 and hit a.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {2, 0, 0}, GetParam().maxDistance)), GetParam().expected);
}

// The limit is inclusive: 1.5 just reaches a's face, 1.49 does not. 4.6 passes b's face at 4.5 and
// stops well short of c's at 7.5.
INSTANTIATE_TEST_SUITE_P(Cases, RaycastLength,
                         ::testing::Values(LengthCase{"short of the first face", 1.49f, {}},
                                           LengthCase{"exactly to the first face", 1.5f, {"a"}},
                                           LengthCase{"into the second box", 4.6f, {"a", "b"}},
                                           LengthCase{"endless", Physics::kInfinity, {"a", "b", "c"}}));

TEST_F(RaycastTest, MaskSkipsLayersAndTheDefaultMaskSkipsIgnoreRaycast) {
    SpawnRow();
    ASSERT_TRUE(Layers::Define(9, "Props"));
    engine.Find("a")->SetLayer(Layers::kIgnoreRaycast);
    engine.Find("b")->SetLayer(9);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), (NameList{"b", "c"}));
    // Taking the Props bit out of the default mask drops b, while a is already left out by its
    // layer, so c alone remains.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, Physics::kInfinity,
                                        Layers::kDefaultRaycastLayers & ~Layers::GetMask({"Props"}))),
              NameList{"c"});
    // All layers brings back a, which the default mask hides.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, Layers::kAllLayers)),
              (NameList{"a", "b", "c"}));
    RaycastHit hit;
    // Boxes outside the mask do not block the ray: a stands in front, yet b is the first hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::kInfinity, Layers::GetMask({"Props"})));
    EXPECT_EQ(hit.collider->Owner().Name(), "b");
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheQuerySaysOtherwise) {
    SpawnRow();
    engine.Find("a")->GetComponent<Collider>()->SetIsTrigger(true);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), (NameList{"a", "b", "c"}));
    // The trigger choice follows the mask in the argument list, so the default mask has to be
    // written out to reach it.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, Layers::kDefaultRaycastLayers,
                                        TriggerQuery::Ignore)),
              (NameList{"b", "c"}));
}

TEST_F(RaycastTest, ColliderHoldingTheOriginIsNotHit) {
    SpawnRow();
    SceneObject& ball = Spawn("ball", {0, 0, 0});
    ball.AddComponent<SphereCollider>();
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})), (NameList{"a", "b", "c"}));
    // The ray now starts at the centre of a, which is left out just as the ball was; it is not
    // reported at distance 0 or at its far face.
    EXPECT_EQ(Names(Physics::RaycastAll({2, 0, 0}, {1, 0, 0})), (NameList{"b", "c"}));
}

TEST_F(RaycastTest, RotatedScaledBoxAndSphere) {
    SceneObject& box = SpawnBox("box", {0, 0, 5}, {1, 1, 1});
    // Scaled to 2, the box has half extent 1. Turned by 45 degrees it points an edge at the ray,
    // at half the diagonal, so the hit comes at 5 - 1.414 = 3.586.
    box.SetLocalRotation(Quat::AngleAxis(45, Vec3::Up()));
    box.SetLocalScale({2, 2, 2});
    SceneObject& ball = Spawn("ball", {0, 0, -5});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    // 0.5 * 3 = 1.5, so the near side is 5 - 1.5 = 3.5 away, even though the stretched axis is y
    // and the ray runs along z.
    ball.SetLocalScale({1, 3, 2});  // the radius takes the largest axis
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-4f);  // the box's edge
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-5f);
}

TEST_F(RaycastTest, DirectionOfNoLengthFindsNothing) {
    SpawnRow();
    RaycastHit hit;
    // A zero vector cannot be normalised; both queries must report no hit instead of working with
    // an undefined direction.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
}

// A textured unit quad facing -z, scaled and moved: the ray's uv is the
// barycentric blend of its triangle's corner uvs.
class MeshRaycastTest : public RaycastTest {
protected:
    SceneObject& SpawnQuad(const Vec3& position, const Vec3& scale) {
        SceneObject& quad = Spawn("quad", position);
        quad.SetLocalScale(scale);
        quad.AddComponent<MeshCollider>().SetMesh(std::make_shared<Mesh>(Mesh::Quad()));
        return quad;
    }
};

// One ray against a scaled quad, with the triangle and uv expected at the hit. The x and y are
// offsets from the quad's centre.
struct UvCase {
    const char* why;
    Vec3 scale;
    float x, y;  // where the ray crosses the quad's plane, in world units
    int triangle;
    Vec2 uv;
};

class QuadUv : public MeshRaycastTest, public ::testing::WithParamInterface<UvCase> {};

TEST_P(QuadUv, TextureCoordinateAtTheHit) {
    const UvCase& c = GetParam();
    SceneObject& quad = SpawnQuad({1, 2, 4}, c.scale);
    RaycastHit hit;
    // The origin is shifted by the quad's centre (1, 2), and the quad's plane at z 4 makes the
    // distance 4 for every case.
    ASSERT_TRUE(Physics::Raycast({1 + c.x, 2 + c.y, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, quad.GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    EXPECT_EQ(hit.triangleIndex, c.triangle);
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
    // Barycentric weights of a point in a triangle add up to 1, which the uv blend relies on.
    EXPECT_NEAR(hit.barycentric.x + hit.barycentric.y + hit.barycentric.z, 1, 1e-5f);
}

// The uv is the offset divided by the scale, plus 0.5. For scale (4, 2) and offset (1, -0.4) that
// is 0.25 + 0.5 = 0.75 and -0.2 + 0.5 = 0.3. In these cases triangle 1 is hit where the scaled x +
// y is above 0, and triangle 0 where it is below.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuadUv,
    ::testing::Values(UvCase{"upper right triangle", {1, 1, 1}, 0.25f, 0.1f, 1, {0.75f, 0.6f}},
                      UvCase{"lower left triangle", {1, 1, 1}, -0.3f, -0.1f, 0, {0.2f, 0.4f}},
                      UvCase{"scale stretches the uv over the larger quad", {4, 2, 1}, 1.0f, -0.4f, 1, {0.75f, 0.3f}},
                      UvCase{"near a corner", {1, 1, 1}, -0.45f, -0.45f, 0, {0.05f, 0.05f}}));

TEST_F(MeshRaycastTest, BackOfTheQuadIsNotHit) {
    SpawnQuad({0, 0, 4}, {1, 1, 1});
    // The quad faces -z and this ray comes from z 8, behind it; by default such a hit is dropped.
    EXPECT_FALSE(Physics::Raycast({0.1f, 0.1f, 8}, {0, 0, -1}));
}

// Needs its own fixture because the backface setting is passed in when the world is built.
class BackfaceRaycastTest : public ::testing::Test, public test::PhysicsFixture {
protected:
    BackfaceRaycastTest() : PhysicsFixture(PhysicsSettings{.queriesHitBackfaces = true}) {}
};

TEST_F(BackfaceRaycastTest, BackOfTheQuadIsHitWhenTheWorldSaysSo) {
    SceneObject& quad = Spawn("quad", {0, 0, 0});
    quad.AddComponent<MeshCollider>().SetMesh(std::make_shared<Mesh>(Mesh::Quad()));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.1f, 0.1f, 4}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    // The normal is turned towards the ray's origin: +1 here, against -1 for a hit on the front.
    EXPECT_NEAR(hit.normal.z, 1, 1e-5f);
}

TEST_F(MeshRaycastTest, ConvexMeshIsItsHullWithoutTriangle) {
    SceneObject& cube = Spawn("cube", {0, 0, 3});
    auto& c = cube.AddComponent<MeshCollider>();
    c.SetMesh(std::make_shared<Mesh>(Mesh::Cube()));
    // Set after the mesh, so the collider must switch from triangles to the hull. The hit then
    // carries no triangle index, and the distance to the cube's face at z 2.5 is checked with a
    // wider tolerance.
    c.SetConvex(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.1f, 0.2f, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 0.02f);
    EXPECT_EQ(hit.triangleIndex, -1);
}

TEST_F(MeshRaycastTest, MeshColliderWithoutMeshIsLoggedAndHitsNothing) {
    // Capturing starts before the collider is added, so the error is caught whether it is logged
    // then or at the query.
    LogCapture log;
    Spawn("empty", {0, 0, 3}).AddComponent<MeshCollider>();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "without a mesh"));
}

}  // namespace
