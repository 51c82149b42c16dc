/*
 * Runs the engine's component registration once for each of the render module's types; a new type
 * needs its own header and its own call here.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterRenderComponents() {
    RegisterComponent<MeshRenderer>();
    RegisterComponent<Camera>();
    RegisterComponent<Light>();
    RegisterComponent<LineRenderer>();
    RegisterComponent<ParticleSystem>();
}

}  // namespace engine
