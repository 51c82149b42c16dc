/*
 * A component that keeps a reference to its text label, set on the first frame and used by OnFrame
 * afterwards.
 */
#pragma once
// The balls-left counter, re-read every frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class CannonballUI final : public engine::Component {
public:
    static constexpr const char* kTypeName = "CannonballUI";

    engine::Ref<engine::Text> _text;

    void OnFirstFrame() override;
    void OnFrame() override;
};
