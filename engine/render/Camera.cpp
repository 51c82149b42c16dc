/*
 * Keeps a list of the existing cameras, so that finding the main one need not walk the scene, and
 * turns a camera's fields and owner pose into a RenderCamera. Drawing goes through ViewCamera,
 * which adds the shake offset, while picking and screen projection go through ToRenderCamera and
 * ignore it. Shake only records a start time, strength and length; ShakeOffset works out the
 * motion from the clock on demand, so nothing needs a per-frame update.
 */
#include "engine/render/Camera.h"

#include <cmath>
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
// A local static is built on first use, so the list exists before the first camera adds itself.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

// std::erase keeps the order of the rest, which Main relies on to pick the oldest.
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

void Camera::Shake(float amplitude, float seconds) {
    const Engine* engine = Engine::TryGet();
    // The negated tests also reject NaN. A valid call replaces a shake still running.
    if (!engine || !(amplitude > 0) || !(seconds > 0)) return;
    _shakeStart = engine->UnscaledTime();
    _shakeAmplitude = amplitude;
    _shakeSeconds = seconds;
}

Vec3 Camera::ShakeOffset() const {
    const Engine* engine = Engine::TryGet();
    if (!engine || _shakeAmplitude <= 0) return Vec3::Zero();
    // Subtracts in double before narrowing, so a long-running clock doesn't coarsen the motion.
    const float t = static_cast<float>(engine->UnscaledTime() - _shakeStart);
    if (t < 0 || t >= _shakeSeconds) return Vec3::Zero();
    // Two unrelated frequencies, so the view jitters rather than sways, and
    // a quadratic fade so it settles without a jump.
    constexpr float kTwoPi = 6.28318531f;
    // Halfway through, the fade is 0.5 * 0.5 = 0.25.
    const float fade = (1 - t / _shakeSeconds) * (1 - t / _shakeSeconds);
    const float a = _shakeAmplitude * fade;
    const Vec3 local{a * std::sin(kTwoPi * 19.0f * t + 0.9f), 0.7f * a * std::sin(kTwoPi * 23.0f * t + 2.1f), 0};
    return Owner().Rotation() * local;
}

RenderCamera Camera::ViewCamera() const {
    RenderCamera c = ToRenderCamera();
    c.position = c.position + ShakeOffset();
    return c;
}

Ray Camera::ScreenPointToRay(const Vec2& pixel, int width, int height) const {
    return ToRenderCamera().ScreenPointToRay(pixel, width, height);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int width, int height) const {
    return ToRenderCamera().WorldToScreen(world, width, height);
}

}  // namespace engine
