#pragma once
// Draws the particle system on its own object flat over the screen, as part
// of the canvas it is under, in the canvas's draw order: a burst of confetti
// over a dimmed screen. Particle units are canvas units from the element's
// pivot (so speeds, sizes and gravity are authored in canvas units; use
// local simulation space), scaled with the canvas and faded with the canvas
// groups above. Put it under a canvas of its own, with a sort order between
// two others, to draw it between those canvases. The system is then left out
// of the 3D view. It never catches the pointer.
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ParticleSystem;

class CanvasParticles : public Graphic {
public:
    static constexpr const char* kTypeName = "CanvasParticles";
    static void DescribeFields(ComponentTypeBuilder<CanvasParticles>& t);

    CanvasParticles();

    void Draw(const UiDrawContext& context) const override;
    bool HitTest(Vec2, const UiRect&) const override { return false; }

    void OnCreate() override;
    void OnActivate() override;

private:
    ParticleSystem* Claim() const;
};

}  // namespace engine
