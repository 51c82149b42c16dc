#pragma once
// Places the camera once, on its first frame, at the cannon's position plus
// the cannon's camera offset; the authored orientation stays.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class Cannon;

class CameraController final : public engine::Component {
public:
    static constexpr const char* kTypeName = "CameraController";
    static void DescribeFields(engine::ComponentTypeBuilder<CameraController>& t);

    // Taken from the game flow when not authored.
    engine::Ref<Cannon> _cannon;

    void OnFirstFrame() override;
};
