#pragma once
// Bursts the particle system of its own object one second after every win,
// with its sound when sound is on.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

class Confetti final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Confetti";

    void OnWin();
    engine::FrameTask ConfettiAfterDelay(float delay = 1.0f);

    void OnFirstFrame() override;
};
