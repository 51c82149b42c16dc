#include "engine/render/Camera.h"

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

Camera* Camera::Main() {
    Engine* engine = Engine::TryGet();
    if (!engine) return nullptr;
    auto cameras = engine->FindComponents<Camera>();
    return cameras.empty() ? nullptr : cameras.front();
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
