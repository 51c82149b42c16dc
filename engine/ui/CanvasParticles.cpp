/*
 * Passes the particle system on the same object the element's origin, scale, opacity and clip, so
 * that it draws as part of the canvas.
 */
#include "engine/ui/CanvasParticles.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void CanvasParticles::DescribeFields(ComponentTypeBuilder<CanvasParticles>& t) {
    t.Field<Color>("color", &CanvasParticles::color);
}

CanvasParticles::CanvasParticles() { raycastTarget = false; }

ParticleSystem* CanvasParticles::Claim() const {
    // Looked up and marked at every call, so a system added after this component is still taken
    // over at the next draw.
    ParticleSystem* system = Owner().GetComponent<ParticleSystem>();
    if (system) system->drawnOnScreen = true;
    return system;
}

void CanvasParticles::OnCreate() { Claim(); }

void CanvasParticles::OnActivate() { Claim(); }

void CanvasParticles::Draw(const UiDrawContext& context) const {
    const ParticleSystem* system = Claim();
    if (!system || !system->IsActiveAndEnabled() || system->ParticleCount() == 0) return;
    ParticleSystem::ScreenView view;
    view.origin = context.placement.origin;
    view.pixelsPerUnit = context.PixelScale();
    // Only the colour's alpha is used; its red, green and blue do not tint the particles.
    view.alpha = context.alpha * color.a;
    view.clipMin = context.clip.min;
    view.clipMax = context.clip.max;
    system->DrawOnScreen(context.device, view);
}

}  // namespace engine
