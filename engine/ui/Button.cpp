#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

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

void Button::AddClickBinding(Ref<SceneObject> target, std::string componentType, std::string method) {
    onClickTargets.push_back(target);
    onClickComponents.push_back(std::move(componentType));
    onClickMethods.push_back(std::move(method));
}

int Button::AddClickHandler(std::function<void()> handler) {
    _handlers.push_back({_nextHandler, std::move(handler)});
    return _nextHandler++;
}

void Button::RemoveClickHandler(int id) {
    std::erase_if(_handlers, [id](const Handler& h) { return h.id == id; });
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(Owner()); }

Color Button::CurrentTint() const {
    if (!IsInteractable()) return disabledColor;
    return IsPressed() ? pressedColor : normalColor;
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    const Ref<Button> self(this);
    const size_t bindings = std::max({onClickTargets.size(), onClickComponents.size(), onClickMethods.size()});
    for (size_t i = 0; i < bindings; ++i) {
        InvokeBinding(i);
        if (!self) return;
    }
    // Copied: a handler may add or remove handlers.
    const std::vector<Handler> handlers = _handlers;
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
        if (c->Type().Name() != typeName || c->IsDestroyPending()) continue;
        const MethodInfo* method = c->Type().FindMethod(methodName);
        if (!method) {
            Log::Error("Button \"{0}\": {1} has no click handler named \"{2}\"", name, typeName, methodName);
            return;
        }
        method->invoke(*c);
        return;
    }
    Log::Error("Button \"{0}\": object \"{1}\" has no {2} for \"{3}\"", name, target->Name(), typeName, methodName);
}

void Button::SetPressState(bool pressed, bool pointerInside) {
    _pressed = pressed;
    _pointerInside = pointerInside;
    if (RectTransform* rt = Owner().GetComponent<RectTransform>())
        rt->SetFeedbackScale(IsPressed() ? pressedScale : 1.0f);
}

void Button::OnDeactivate() { SetPressState(false, false); }

}  // namespace engine
