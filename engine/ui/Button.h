#pragma once
// A clickable element: a click is the pointer going down and coming up on
// the same button (on its object or anything below it). Its handlers run in
// order: first the authored bindings, each naming a target object, a
// component type on it and a method registered with ComponentTypeBuilder's
// Method; then the handlers added in code. A drag that begins on the button
// and is taken by something above it (a scroll list) cancels the click.
// The graphics on the button's own object are tinted by its state.
// A press answers at once, in unscaled time so that buttons still feel alive
// while game time stands still: the button's rectangle drops to
// pressedScale and eases back to full size over kPressSeconds, and each
// click plays the click sound (Audios/click) unless the game has said that
// sound is off.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Ref.h"

namespace engine {

class UiEvents;

class Button : public Component {
public:
    static constexpr const char* kTypeName = "Button";
    static void DescribeFields(ComponentTypeBuilder<Button>& t);

    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.7f, 0.7f, 0.7f, 0.6f};
    float pressedScale = 0.92f;  // of the button's rectangle at the press

    static constexpr float kPressSeconds = 0.12f;
    static constexpr const char* kClickSound = "Audios/click";
    static constexpr float kClickVolume = 0.8f;
    // Asked at every click whether sound is on; without one (the default)
    // buttons click. The game sets it from its sound setting.
    static void SetSoundSwitch(std::function<bool()> soundOn);
    static bool SoundOn();

    // Authored click bindings, one per index of the three lists.
    std::vector<Ref<SceneObject>> onClickTargets;
    std::vector<std::string> onClickComponents;  // component type names
    std::vector<std::string> onClickMethods;

    // Binds a method by name, as a scene file would.
    void AddClickBinding(Ref<SceneObject> target, std::string componentType, std::string method);
    // Returns an id for RemoveClickHandler.
    int AddClickHandler(std::function<void()> handler);
    void RemoveClickHandler(int id);

    // Runs the handlers now, as a click does (nothing while not interactable).
    void Click();
    // Interactable itself and allowed by the canvas groups above it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed && _pointerInside; }
    // The tint for the graphics of the button's object.
    Color CurrentTint() const;

    void OnFrame() override;
    void OnDeactivate() override;

private:
    friend class UiEvents;
    void SetPressState(bool pressed, bool pointerInside);
    void InvokeBinding(size_t index);
    void RunHandlers();
    void SetScale(float scale);

    struct Handler {
        int id;
        std::function<void()> call;
    };
    std::vector<Handler> _handlers;
    int _nextHandler = 1;
    bool _pressed = false;
    bool _pointerInside = false;
    bool _springing = false;  // easing back from the press
    double _pressedAt = 0;    // unscaled time of the press
};

}  // namespace engine
