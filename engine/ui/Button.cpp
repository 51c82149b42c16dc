/*
 * Turns the press state handed in through SetPressState into a tint and a spring-back scale, and
 * runs a click as authored bindings, then code handlers, then the sound. The tint follows the
 * press state directly, while the scale runs on its own: OnFrame finishes the rebound even after
 * the pointer is released. The sound switch is one function shared by all buttons.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Built on first use, so the switch can be set at any point of start-up.
std::function<bool()>& SoundSwitch() {
    static std::function<bool()> soundOn;
    return soundOn;
}

double UnscaledNow() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->UnscaledTime() : 0.0;
}

}  // namespace

void Button::SetSoundSwitch(std::function<bool()> soundOn) { SoundSwitch() = std::move(soundOn); }

bool Button::SoundOn() {
    const std::function<bool()>& soundOn = SoundSwitch();
    // An empty function counts as sound on; calling it would throw.
    return !soundOn || soundOn();
}

void Button::DescribeFields(ComponentTypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("pressedScale", &Button::pressedScale)
        .Field("onClickTargets", &Button::onClickTargets)
        .Field("onClickComponents", &Button::onClickComponents)
        .Field("onClickMethods", &Button::onClickMethods);
}

// Appends to all three lists to keep their indices aligned, since a binding is whatever stands at
// one index.
void Button::AddClickBinding(Ref<SceneObject> target, std::string componentType, std::string method) {
    onClickTargets.push_back(target);
    onClickComponents.push_back(std::move(componentType));
    onClickMethods.push_back(std::move(method));
}

// Ids count up from 1 and a removed one is not handed out again, so a stale id cannot remove
// another handler.
int Button::AddClickHandler(std::function<void()> handler) {
    _handlers.push_back({_nextHandler, std::move(handler)});
    return _nextHandler++;
}

void Button::RemoveClickHandler(int id) {
    std::erase_if(_handlers, [id](const Handler& h) { return h.id == id; });
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(Owner()); }

Color Button::CurrentTint() const {
    // Checked before the press, so a button that is disabled while held shows disabledColor.
    if (!IsInteractable()) return disabledColor;
    return IsPressed() ? pressedColor : normalColor;
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    RunHandlers();
    // After the handlers: the sound toggle clicks when it turns sound on, not
    // when it turns it off. The device plays it, so a handler that closes
    // the button's panel or changes scene does not cut it short.
    if (!SoundOn()) return;
    if (std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(kClickSound))
        AudioDevice::Current().Play(clip, kClickVolume, PlayMode::Once);
}

void Button::RunHandlers() {
    // A binding may destroy this button; once the Ref reads null, the lists and _handlers must not
    // be touched. Click() likewise uses only statics after this method returns.
    const Ref<Button> self(this);
    // The longest list sets the count, so an incomplete binding is reported instead of skipped:
    // lengths 2, 2 and 1 run binding 0 and log an error for binding 1.
    const size_t bindings = std::max({onClickTargets.size(), onClickComponents.size(), onClickMethods.size()});
    for (size_t i = 0; i < bindings; ++i) {
        InvokeBinding(i);
        if (!self) return;
    }
    // Copied: a handler may add or remove handlers.
    const std::vector<Handler> handlers = _handlers;
    // A handler added during this click first runs at the next one; one removed during it still
    // runs now.
    for (const Handler& h : handlers)
        if (h.call) h.call();
}

void Button::InvokeBinding(size_t i) {
    const std::string& name = Owner().Name();
    if (i >= onClickTargets.size() || i >= onClickComponents.size() || i >= onClickMethods.size()) {
        Log::Error("Button \"{0}\": click binding {1} lacks a target, component or method", name, i);
        return;
    }
    SceneObject* target = onClickTargets[i].Get();
    if (!target) {
        Log::Error("Button \"{0}\": click binding {1} has no target object", name, i);
        return;
    }
    const std::string& typeName = onClickComponents[i];
    const std::string& methodName = onClickMethods[i];
    for (const auto& c : target->Components()) {
        // The first live component of the type decides: if it lacks the method, a second one of
        // the same type is not tried.
        if (c->Type().Name() != typeName || c->IsDestroyPending()) continue;
        const MethodInfo* method = c->Type().FindMethod(methodName);
        if (!method) {
            Log::Error("Button \"{0}\": {1} has no click handler named \"{2}\"", name, typeName, methodName);
            return;
        }
        method->invoke(*c);
        // Leaves the loop at once, because the method may have changed the component list being
        // walked.
        return;
    }
    Log::Error("Button \"{0}\": object \"{1}\" has no {2} for \"{3}\"", name, target->Name(), typeName, methodName);
}

void Button::SetPressState(bool pressed, bool pointerInside) {
    // Only the change from up to down starts the spring; sliding off and back on while held
    // changes the tint alone.
    const bool pressStarts = pressed && !_pressed;
    _pressed = pressed;
    _pointerInside = pointerInside;
    if (!pressStarts) return;
    _pressedAt = UnscaledNow();
    _springing = true;
    SetScale(pressedScale);
}

void Button::OnFrame() {
    if (!_springing) return;
    const double elapsed = UnscaledNow() - _pressedAt;
    if (elapsed >= kPressSeconds) {
        _springing = false;
        SetScale(1.0f);
        return;
    }
    // Eases out: quick to rebound, gentle as it settles.
    const float u = 1.0f - static_cast<float>(elapsed) / kPressSeconds;
    // Halfway through, at 0.06 s, u is 0.5 and the factor 0.75, so a pressedScale of 0.92 has
    // already come back to 0.98.
    SetScale(pressedScale + (1.0f - pressedScale) * (1.0f - u * u));
}

void Button::SetScale(float scale) {
    if (RectTransform* rt = Owner().GetComponent<RectTransform>()) rt->SetFeedbackScale(scale);
}

// Drops the press and the spring together, so a button hidden in mid-press does not come back
// shrunken or tinted.
void Button::OnDeactivate() {
    SetPressState(false, false);
    _springing = false;
    SetScale(1.0f);
}

}  // namespace engine
