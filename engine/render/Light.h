#pragma once
// The scene's directional light: it shines along its object's +z.
#include "engine/core/Component.h"
#include "engine/render/RenderLight.h"

namespace engine {

template <typename T>
class ComponentTypeBuilder;

class Light : public Component {
public:
    static constexpr const char* kTypeName = "Light";
    static void DescribeFields(ComponentTypeBuilder<Light>& t);
    Light();
    ~Light() override;
    // The first made of the active, enabled lights, or nullptr (kept in a
    // list, like cameras, for the per-frame lookup).
    static Light* Main();

    Color color{1.0f, 0.97f, 0.92f};
    float intensity = 0.75f;
    Color ambientSky{0.55f, 0.58f, 0.65f};
    Color ambientGround{0.35f, 0.33f, 0.32f};

    RenderLight ToRenderLight() const;
};

}  // namespace engine
