/*
 * Runs the panel's slide and its three toggles. A click flips the open flag and starts a frame
 * task that moves the panel towards the matching position, replacing the task held in _slide. The
 * toggles keep no state here: the game manager flips the flag and returns the new value, which
 * picks the icon.
 */
#include "game/ui/SettingsUI.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "game/core/Managers.h"

void SettingsUI::DescribeFields(engine::ComponentTypeBuilder<SettingsUI>& t) {
    t.Field("enable", &SettingsUI::enable)
        .Field("disablePosition", &SettingsUI::disablePosition)
        .Field("enablePosition", &SettingsUI::enablePosition)
        .Field("moveSpeed", &SettingsUI::moveSpeed)
        .Field("volume", &SettingsUI::volume)
        .Field("vibrate", &SettingsUI::vibrate)
        .Field("colorAid", &SettingsUI::colorAid)
        .Method("OnClicked", &SettingsUI::OnClicked)
        .Method("OnVolumeButtonClicked", &SettingsUI::OnVolumeButtonClicked)
        .Method("OnVibrateButtonClicked", &SettingsUI::OnVibrateButtonClicked)
        .Method("OnColorAidButtonClicked", &SettingsUI::OnColorAidButtonClicked);
}

void SettingsUI::SetSprite(engine::Image* image, const char* path) {
    // An unbound toggle image is simply skipped.
    if (!image) return;
    // A missing sprite is logged by Resources; the toggle keeps its old icon.
    if (auto sprite = engine::Resources::Load<engine::Texture>(path)) image->sprite = std::move(sprite);
}

void SettingsUI::OnFirstFrame() {
    _rect = Owner().GetComponent<engine::RectTransform>();
    // Written as a negation so that NaN is reported as well; Slide uses the same test to decide on
    // a jump.
    if (!(moveSpeed > 0))
        engine::Log::Warning("SettingsUI: moveSpeed {0} is not positive; the panel jumps instead of sliding", moveSpeed);
    GameManager& game = Managers::Game();
    SetSprite(volume.Get(), game.IsSound() ? kVolumeEnable : kVolumeDisable);
    SetSprite(vibrate.Get(), game.IsVibrate() ? kVibrateEnable : kVibrateDisable);
    SetSprite(colorAid.Get(), game.IsColorAid() ? kColorAidEnable : kColorAidDisable);
}

void SettingsUI::OnClicked() {
    const bool wasOpen = enable;
    // Flipped at the click, not when the slide ends, so a second click during the motion turns the
    // panel back.
    enable = !enable;
    StartSlide(wasOpen ? Disable() : Enable());
}

void SettingsUI::StartSlide(engine::FrameTask slide) {
    // Without this, two tasks would write the same anchored position every frame and pull the
    // panel both ways.
    _slide.Stop();
    _slide = StartTask(std::move(slide));
}

void SettingsUI::OnVolumeButtonClicked() {
    const bool on = Managers::Game().ToggleSound();
    SetSprite(volume.Get(), on ? kVolumeEnable : kVolumeDisable);
}

void SettingsUI::OnColorAidButtonClicked() {
    const bool on = Managers::Game().ToggleColorAid();
    SetSprite(colorAid.Get(), on ? kColorAidEnable : kColorAidDisable);
}

void SettingsUI::OnVibrateButtonClicked() {
    const bool on = Managers::Game().ToggleVibrate();
    SetSprite(vibrate.Get(), on ? kVibrateEnable : kVibrateDisable);
}

engine::FrameTask SettingsUI::Enable() { return Slide(enablePosition); }
engine::FrameTask SettingsUI::Disable() { return Slide(disablePosition); }

engine::FrameTask SettingsUI::Slide(engine::Vec2 target) {
    engine::RectTransform* rect = _rect.Get();
    if (!rect) rect = Owner().GetComponent<engine::RectTransform>();
    if (!rect) co_return;
    // Starting from the current position rather than the opposite end keeps a reversed slide from
    // jumping.
    const engine::Vec2 start = rect->anchoredPosition;
    // Duration depends on the horizontal distance alone: 600 units at 1000 per second take 0.6
    // seconds, and a reversal after 200 units takes 0.2. A result of zero skips the loop and
    // places the panel at once.
    const float moveTime = moveSpeed > 0 ? std::fabs((target.x - start.x) / moveSpeed) : 0.0f;
    float elapsedTime = 0;
    while (moveTime > elapsedTime) {
        const float t = std::clamp(elapsedTime / moveTime, 0.0f, 1.0f);
        rect->anchoredPosition = {start.x + t * (target.x - start.x), start.y};
        elapsedTime += engine::Time::DeltaTime();
        co_await engine::NextFrame{};
        // Fetched again after each wait, because the transform may have gone while the task was
        // suspended.
        rect = _rect.Get();
        if (!rect) co_return;
    }
    // The loop ends without drawing t = 1, so this lands the panel exactly. It is also the only
    // step that applies the target's y.
    rect->anchoredPosition = target;
}
