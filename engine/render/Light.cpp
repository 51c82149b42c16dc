#include "engine/render/Light.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Light::DescribeFields(ComponentTypeBuilder<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambientSky", &Light::ambientSky)
        .Field("ambientGround", &Light::ambientGround);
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
