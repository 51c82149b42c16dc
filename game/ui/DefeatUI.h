#pragma once
// The defeat screen: its buttons appear half a second after it opens, with
// the defeat sound (its own audio source's clip) when sound is on.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

class DefeatUI final : public engine::Component {
public:
    static constexpr const char* kTypeName = "DefeatUI";

    engine::FrameTask ActivateDefeatUIAfterDelay(float delay = 0.5f);

    void OnActivate() override;
};
