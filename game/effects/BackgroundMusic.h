#pragma once
// Keeps the looping music of its object's audio source in step with the
// player's sound setting: playing while sound is on, paused while it is off,
// and going on from where it was as soon as it is switched on again.
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class BackgroundMusic final : public engine::Component {
public:
    static constexpr const char* kTypeName = "BackgroundMusic";
    static void DescribeFields(engine::ComponentTypeBuilder<BackgroundMusic>&) {}

    void OnFrame() override;
private:
    bool _paused = false;
};
