#pragma once
// Marks the vibration toggle; its clicks are handled by SettingsUI.
#include "engine/core/ComponentTypeBuilder.h"

class VibrateButton final : public engine::Component {
public:
    static constexpr const char* kTypeName = "VibrateButton";
    static void DescribeFields(engine::ComponentTypeBuilder<VibrateButton>&) {}

    void OnFirstFrame() override;
    void OnFrame() override;
};
