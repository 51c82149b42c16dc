#pragma once
// Makes the Bullet shape of a collider at a given world scale.
#include <LinearMath/btVector3.h>

#include <memory>

#include "engine/core/Vec3.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Recycler.h"

class btBoxShape;
class btCollisionShape;

namespace engine {

class MeshShapeCache;
class PhysicsMember;

class ColliderShapeBuilder {
public:
    // `boxes` (optional) supplies the memory of box shapes.
    explicit ColliderShapeBuilder(MeshShapeCache& meshes, Recycler<btBoxShape>* boxes = nullptr)
        : _meshes(meshes), _boxes(boxes) {}

    // Fills the shape fields of `member` and returns the shape's centre in
    // the object's rotated (unscaled) frame. False, logged, when the geometry
    // has nothing to collide with (no mesh, an empty mesh). A non-convex
    // mesh on a moving body becomes its hull.
    bool Build(const ColliderGeometry& geometry, const Vec3& worldScale, bool onMovingBody, PhysicsMember& member,
               btVector3& center);

    // A box whose outer faces are at ±halfExtents (Bullet keeps the margin inside).
    static std::unique_ptr<btCollisionShape> MakeBox(const Vec3& halfExtents);

private:
    MeshShapeCache& _meshes;
    Recycler<btBoxShape>* _boxes;
};

}  // namespace engine
