/*
 * Turns a collider's plain geometry and world scale into a Bullet shape and records the results on
 * its PhysicsMember. Boxes and spheres get the scale worked into their dimensions, while meshes
 * take shared data from the mesh cache and carry the scale on the shape.
 */
#include "engine/physics/ColliderShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/MeshShapeCache.h"
#include "engine/physics/PhysicsMember.h"
#include "engine/core/MeshGeometry.h"

namespace engine {
namespace {

// Bullet misbehaves on shapes of zero size; a shrinking piece passes through it.
constexpr float kMinExtent = 1e-5f;

Vec3 AtLeast(const Vec3& v, float m) { return {std::max(v.x, m), std::max(v.y, m), std::max(v.z, m)}; }

// Scale with no zero component, keeping the sign (a mirrored mesh stays mirrored).
Vec3 NonZero(const Vec3& v) {
    // Zero becomes +0.00001 and -0.000001 becomes -0.00001; larger values pass unchanged.
    auto f = [](float x) { return std::fabs(x) < kMinExtent ? (x < 0 ? -kMinExtent : kMinExtent) : x; };
    return {f(v.x), f(v.y), f(v.z)};
}

}  // namespace

std::unique_ptr<btCollisionShape> ColliderShapeBuilder::MakeBox(const Vec3& halfExtents) {
    return std::make_unique<btBoxShape>(ToBt(AtLeast(halfExtents, kMinExtent)));
}

bool ColliderShapeBuilder::Build(const ColliderGeometry& g, const Vec3& worldScale, bool onMovingBody,
                                 PhysicsMember& m, btVector3& center) {
    m.kind = g.kind;
    // Cleared up front so that a rebuild as another kind keeps nothing from a former mesh; only
    // the triangle-mesh path sets concave to true again.
    m.concave = false;
    m.mesh.reset();
    center = ToBt(Scale(worldScale, g.center));
    switch (g.kind) {
        case ColliderKind::Box: {
            // Size (2, 1, 0) at scale (-1, 3, 1) gives half extents (1, 1.5, 0.00001): the sign of
            // the scale drops out and the flat side gets the minimum.
            m.halfExtents = AtLeast(Abs(Scale(worldScale, g.size)) * 0.5f, kMinExtent);
            if (_boxes)
                m.shape.reset(_boxes->Make(ToBt(m.halfExtents)));
            else
                m.shape = MakeBox(m.halfExtents);
            return true;
        }
        case ColliderKind::Sphere: {
            m.radius = std::max(std::fabs(g.radius) * MaxComponent(Abs(worldScale)), kMinExtent);
            m.shape = std::make_unique<btSphereShape>(m.radius);
            return true;
        }
        case ColliderKind::Mesh: {
            if (!g.mesh) {
                Log::Error("Mesh collider without a mesh: it collides with nothing");
                return false;
            }
            m.mesh = _meshes.Get(g.mesh);
            if (!m.mesh->HasTriangles()) {
                Log::Error("Mesh collider on the mesh \"{0}\" without triangles: it collides with nothing",
                           g.mesh->Name());
                m.mesh.reset();
                return false;
            }
            m.meshScale = NonZero(worldScale);
            const Vec3 extent = Scale(Abs(m.meshScale), g.mesh->LocalBounds().Size());
            // A tenth of the thinnest side, capped at 0.01, so the margin stays small against a
            // thin mesh: a side of 0.05 gives 0.005, and 0.1 or more gives 0.01.
            const float margin = std::min(0.01f, 0.1f * std::max(kMinExtent, std::min(extent.x, std::min(extent.y, extent.z))));
            if (!g.convex && onMovingBody)
                Log::Warning("Non-convex mesh collider on the moving body of \"{0}\": using its convex hull",
                             g.mesh->Name());
            // Bullet's triangle-tree shapes are meant for bodies that do not move, so a moving one
            // goes on to the hull below.
            if (!g.convex && !onMovingBody) {
                // The wrapper holds the scale and only points to the triangle tree, so m.mesh has
                // to outlive the shape.
                auto scaled = std::make_unique<btScaledBvhTriangleMeshShape>(m.mesh->TriangleTree(), ToBt(m.meshScale));
                scaled->setMargin(margin);
                m.shape = std::move(scaled);
                m.concave = true;
                return true;
            }
            const auto& points = m.mesh->HullPoints();
            // The stride steps over the fourth float of btVector3, and the hull shape copies the
            // points.
            auto hull = std::make_unique<btConvexHullShape>(&points[0].x(), static_cast<int>(points.size()),
                                                            static_cast<int>(sizeof(btVector3)));
            hull->setLocalScaling(ToBt(Abs(m.meshScale)));
            hull->setMargin(margin);
            m.shape = std::move(hull);
            return true;
        }
    }
    return false;
}

}  // namespace engine
