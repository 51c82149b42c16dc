/*
 * Keeps a list of the living lights, from which the main one is picked, and turns a light into the
 * plain values a renderer takes.
 */
#include "engine/render/Light.h"

#include <vector>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Light::DescribeFields(ComponentTypeBuilder<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambientSky", &Light::ambientSky)
        .Field("ambientGround", &Light::ambientGround);
}

namespace {
// A function-local static is built on first call, so a light constructed during static
// initialisation still finds the list ready.
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

Light::Light() { Lights().push_back(this); }

Light::~Light() { std::erase(Lights(), this); }

Light* Light::Main() {
    for (Light* l : Lights())
        if (!l->IsDestroyPending() && l->IsActiveAndEnabled()) return l;
    return nullptr;
}

RenderLight Light::ToRenderLight() const {
    RenderLight l;
    l.direction = Owner().Rotation() * Vec3::Forward();
    l.color = color;
    l.intensity = intensity;
    l.ambientSky = ambientSky;
    l.ambientGround = ambientGround;
    return l;
}

}  // namespace engine
