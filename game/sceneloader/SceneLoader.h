#pragma once
// The launch scene's one job: on its first frame, have the loading screen
// bring up the scene "Game".
#include "engine/core/Component.h"

class SceneLoader final : public engine::Component {
public:
    static constexpr const char* kTypeName = "SceneLoader";
    void OnFirstFrame() override;
};
