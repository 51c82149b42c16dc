/*
 * Keeps a process-wide list of the live cameras, which the constructor joins and the destructor
 * leaves, and picks the main camera from it in order of creation. The projection calls copy the
 * owner's pose and the lens fields into a fresh RenderCamera and leave the maths to it, so nothing
 * is cached between calls.
 */
#include "engine/render/Camera.h"

#include <vector>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"

namespace engine {

void Camera::DescribeFields(ComponentTypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane)
        .Field("backgroundBottom", &Camera::backgroundBottom)
        .Field("backgroundTop", &Camera::backgroundTop);
}

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

// std::erase keeps the others in order, so Main() still finds the oldest camera that qualifies.
Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::Main() {
    if (!Engine::TryGet()) return nullptr;
    for (Camera* c : Cameras())
        if (!c->IsDestroyPending() && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

RenderCamera Camera::ToRenderCamera() const {
    RenderCamera c;
    c.position = Owner().Position();
    c.rotation = Owner().Rotation();
    c.fieldOfView = fieldOfView;
    c.nearPlane = nearPlane;
    c.farPlane = farPlane;
    return c;
}

Ray Camera::ScreenPointToRay(const Vec2& pixel, int width, int height) const {
    return ToRenderCamera().ScreenPointToRay(pixel, width, height);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int width, int height) const {
    return ToRenderCamera().WorldToScreen(world, width, height);
}

}  // namespace engine
