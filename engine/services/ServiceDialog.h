#pragma once
// An in-window dialog of a desktop service (the consent form, the privacy
// options, the review prompt): a title, a message and a row of choices over
// a dimmed backdrop that takes the pointer. Choosing closes it and reports
// the choice's index. Lives on a persistent object of its own name.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;

struct ServiceDialogPlan {
    std::string name = "ServiceDialog";
    std::string title;
    std::string message;
    std::vector<std::string> choices;  // the first is the primary one
};

class ServiceDialog final : public Component {
public:
    static constexpr const char* kTypeName = "ServiceDialog";

    static ServiceDialog& Open(const ServiceDialogPlan& plan, std::function<void(int choice)> onChosen);
    // The earliest opened dialog still waiting for a choice, or null; cheap
    // enough to ask every frame.
    static ServiceDialog* FirstOpen();
    ~ServiceDialog() override;

    const ServiceDialogPlan& Plan() const { return _plan; }
    // What a click on choice `index` does.
    void Choose(int index);
    Button* ChoiceButton(int index) const;
    bool IsOpen() const { return !_chosen; }
    // Takes the backdrop beside it down too.
    void OnDestroyed() override;

private:
    ServiceDialogPlan _plan;
    std::function<void(int)> _onChosen;
    std::vector<Button*> _buttons;
    bool _chosen = false;
    Ref<SceneObject> _backdrop;
};

}  // namespace engine
