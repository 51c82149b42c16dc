#pragma once
// The settings panel: slides between its closed and open positions on each
// press of the settings button, and holds the sound, vibration
// and the colour-symbols toggles, whose icons follow the player record's flags.
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class SettingsUI final : public engine::Component {
public:
    static constexpr const char* kTypeName = "SettingsUI";
    static void DescribeFields(engine::ComponentTypeBuilder<SettingsUI>& t);

    static constexpr const char* kVolumeEnable = "Sprites/UI/volume_enable";
    static constexpr const char* kVolumeDisable = "Sprites/UI/volume_disable";
    static constexpr const char* kVibrateEnable = "Sprites/UI/vibrate_enable";
    static constexpr const char* kVibrateDisable = "Sprites/UI/vibrate_disable";
    static constexpr const char* kColorAidEnable = "Sprites/UI/symbols_enable";
    static constexpr const char* kColorAidDisable = "Sprites/UI/symbols_disable";

    bool enable = false;
    engine::Vec2 disablePosition;
    engine::Vec2 enablePosition;
    float moveSpeed = 1000.0f;  // anchored-position units per second
    engine::Ref<engine::Image> volume;
    engine::Ref<engine::Image> vibrate;
    engine::Ref<engine::Image> colorAid;

    void OnFirstFrame() override;

    void OnClicked();
    void OnVolumeButtonClicked();
    void OnVibrateButtonClicked();
    // "Colour symbols": a symbol on every target colour, the ball and the preview.
    void OnColorAidButtonClicked();

    engine::FrameTask Enable();
    engine::FrameTask Disable();

private:
    engine::FrameTask Slide(engine::Vec2 target);
    // Stops a slide still under way, so only the new one moves the panel.
    void StartSlide(engine::FrameTask slide);
    static void SetSprite(engine::Image* image, const char* path);

    engine::Ref<engine::RectTransform> _rect;
    engine::TaskHandle _slide;
};
