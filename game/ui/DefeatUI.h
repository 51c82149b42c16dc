#pragma once
// The defeat screen: its buttons appear half a second after it opens.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

class DefeatUI final : public engine::Component {
public:
    static constexpr const char* kTypeName = "DefeatUI";

    engine::FrameTask ActivateDefeatUIAfterDelay(float delay = 0.5f);

    void OnActivate() override;
};
