#pragma once
// Marks the sound toggle; its clicks are handled by SettingsUI.
#include "engine/core/ComponentTypeBuilder.h"

class SoundButton final : public engine::Component {
public:
    static constexpr const char* kTypeName = "SoundButton";
    static void DescribeFields(engine::ComponentTypeBuilder<SoundButton>&) {}

    void OnFirstFrame() override;
    void OnFrame() override;
};
